#include "app/tools/PictureTracing.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/tools/TraceDialog.h"
#include "paper/GreyPicture.h"
#include "plot/NumberText.h"
#include "store/FileError.h"
#include "store/FileSystem.h"
#include "text/Failure.h"
#include "trace/DarkThreshold.h"
#include "trace/PixelOutlines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace skribel {

PictureTracing::PictureTracing(QWidget& window, CoordinateMemo& memo, StatusLine& status, std::function<void()> draw,
                               ActionGuard guard)
    : QObject(&window), window_(window), memo_(memo), status_(status), draw_(std::move(draw)),
      guard_(std::move(guard)) {
    auto* traceAction = new QAction(QStringLiteral("Список из картинки…"), this);
    connect(traceAction, &QAction::triggered, this, [this] { askAndTrace(); });
    memo.addContextAction(traceAction);
}

GreyImage PictureTracing::readPicture(const std::string& path) {
    const FileRead read = readFile(FileSystem::real(), path, kLargestPictureFile);
    if (!read.found())
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(read.status.exists ? EISDIR : ENOENT)));
    if (read.failure) throw *read.failure;
    const std::optional<QImage> image = read.bytes ? decodedImage(*read.bytes) : std::nullopt;
    if (!image) {
        throw Failure(u"Не удалось прочитать картинку \"" + QFile::decodeName(path.c_str()).toStdU16String() +
                      u"\": это не изображение или файл слишком велик");
    }
    GreyImage picture = greyImageOf(*image);
    if (!hasDarkPixel(picture, otsuThreshold(picture))) throw Failure(u"На картинке нет тёмных фигур");
    return picture;
}

void PictureTracing::trace(const std::string& path) {
    TraceDialog dialog(&window_, readPicture(path));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!putTracedList(memo_, dialog.listText(DecimalSeparator), dialog.appends())) return;
    draw_();
    status_.showPassing(QStringLiteral("Из картинки получено точек: %1").arg(dialog.outlines().pointCount()));
}

void PictureTracing::askAndTrace() {
    QFileDialog dialog(&window_, QStringLiteral("Список из картинки"),
                       lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
                       QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif);;Все файлы (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    guard_([this, &path] { trace(QFile::encodeName(path).toStdString()); });
}

} // namespace skribel
