/*
 * Puts "Список из картинки…" into the box's context menu and carries one pick through to the box.
 * askAndTrace asks for a file in Qt's own dialog and remembers its folder, then runs trace under
 * the window's guard so that a Failure reaches the failure box. trace reads the picture with
 * readPicture, shows the TraceDialog and, on OK, puts its list into the box with putTracedList,
 * then draws and reports the point count. readPicture turns each kind of unreadable file into a
 * Failure with its own message.
 */
#include "app/tools/PictureTracing.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/tools/TraceDialog.h"
#include "paper/GreyPicture.h"
#include "plot/NumberText.h"
#include "store/FileError.h"
#include "store/FileSystem.h"
#include "text/Failure.h"
#include "trace/FigureMask.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <cerrno>
#include <utility>

namespace skribel {

PictureTracing::PictureTracing(QWidget& window, CoordinateMemo& memo, std::function<void(const QString&)> say,
                               std::function<void()> draw, ActionGuard guard)
    : QObject(&window), window_(window), memo_(memo), say_(std::move(say)), draw_(std::move(draw)),
      guard_(std::move(guard)) {
    auto* traceAction = new QAction(QStringLiteral("Список из картинки…"), this);
    connect(traceAction, &QAction::triggered, this, [this] { askAndTrace(); });
    memo.addContextAction(traceAction);
}

GreyImage PictureTracing::readPicture(const std::string& path) {
    // The read is bounded by kLargestPictureFile.
    const FileRead read = readFile(FileSystem::real(), path, kLargestPictureFile);
    // A path that exists but was not found as a file is reported as a folder (EISDIR), any other
    // as missing (ENOENT).
    if (!read.found())
        throw Failure(fileFailureText(u"Cannot open file", path, osErrorText(read.status.exists ? EISDIR : ENOENT)));
    if (read.failure) throw *read.failure;
    // Without bytes an empty GreyPicture goes through the same checks as a decoded one.
    GreyPicture decoded = read.bytes ? greyPictureOf(*read.bytes) : GreyPicture{};
    // Size is checked before the grey image, so an oversized picture is named with its own width
    // and height.
    if (decoded.tooLarge) {
        throw Failure(u"Картинка \"" + QFile::decodeName(path.c_str()).toStdU16String() + u"\" слишком велика: " +
                      QStringLiteral("%1 × %2 точек, а можно не больше %3")
                          .arg(decoded.width)
                          .arg(decoded.height)
                          .arg(kMostPicturePixels)
                          .toStdU16String());
    }
    if (!decoded.grey) {
        throw Failure(u"Не удалось прочитать картинку \"" + QFile::decodeName(path.c_str()).toStdU16String() +
                      u"\": это не изображение или файл слишком велик");
    }
    GreyImage picture = std::move(*decoded.grey);
    // The same test of dark figures that the trace uses, with the default ask, so a picture that
    // would trace to nothing is refused here.
    if (!figureBoxOf(picture, figureRuleOf(picture, {}))) throw Failure(u"На картинке нет тёмных фигур");
    return picture;
}

void PictureTracing::trace(const std::string& path) {
    TraceDialog dialog(&window_, readPicture(path));
    if (dialog.exec() != QDialog::Accepted) return;
    // When the box's capacity refuses the list, nothing is drawn or said.
    if (!putTracedList(memo_, dialog.listText(DecimalSeparator), dialog.appends())) return;
    draw_();
    say_(QStringLiteral("Из картинки получено точек: %1").arg(dialog.outlines().pointCount()));
}

void PictureTracing::askAndTrace() {
    QFileDialog dialog(&window_, QStringLiteral("Список из картинки"),
                       lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
                       QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif);;Все файлы (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancel, or no file chosen, leaves everything as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is kept even if the trace then fails, so the next dialog opens there.
    lastFolder_ = QFileInfo(path).absolutePath();
    // The lambda holds path by reference, so the guard must run it before askAndTrace returns;
    // encodeName gives the system's bytes that readFile expects.
    guard_([this, &path] { trace(QFile::encodeName(path).toStdString()); });
}

} // namespace skribel
