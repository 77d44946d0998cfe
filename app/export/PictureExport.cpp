/*
 * Wires four actions (save, copy, print, worksheet) and a checkable screen-ratio item into the
 * window and its context menu. Save, copy and the worksheet first take a snapshot through shared
 * pointers (pictureNow, a copy of the list). That snapshot is captured by value into
 * longWorkResult's work, so it lives as long as the work does. An empty result from longWorkResult
 * leaves the clipboard and files untouched. Printing draws the live drawing instead. Each action's
 * work runs inside guard_; the dialogs that ask first run outside it.
 */
#include "app/export/PictureExport.h"

#include "app/export/PaperExport.h"
#include "app/export/PictureFile.h"
#include "app/export/WorksheetDialog.h"
#include "app/listbox/CoordinateMemo.h"
#include "app/picture/WindowSurface.h"
#include "app/widgets/LongWork.h"
#include "paper/PictureFormat.h"
#include "plot/NumberText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>

#include <memory>
#include <optional>
#include <string>

namespace skribel {

PictureExport::PictureExport(QWidget& window, WindowDrawing& drawing, ActionGuard guard)
    : QObject(&window), window_(window), drawing_(drawing), guard_(std::move(guard)) {
    saveAction_ = new QAction(QStringLiteral("Сохранить рисунок…"), this);
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, [this] { askAndSave(); });
    copyAction_ = new QAction(QStringLiteral("Копировать рисунок"), this);
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // Copy asks nothing, so its whole work goes through guard_ at once; the other three open a
    // dialog first and guard only what follows it.
    connect(copyAction_, &QAction::triggered, this, [this] { guard_([this] { copyToClipboard(); }); });
    printAction_ = new QAction(QStringLiteral("Печать…"), this);
    printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printAction_, &QAction::triggered, this, [this] { askAndPrint(); });
    atScreenRatio_ = new QAction(QStringLiteral("В пикселях экрана"), this);
    atScreenRatio_->setCheckable(true);
    worksheetAction_ = new QAction(QStringLiteral("Сохранить лист-задание (PDF)…"), this);
    worksheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(worksheetAction_, &QAction::triggered, this, [this] { askAndSaveWorksheet(); });
    // Only these four become window actions, so their shortcuts work without the menu.
    // atScreenRatio_ is reachable only through showMenu.
    window.addActions({saveAction_, copyAction_, printAction_, worksheetAction_});
}

namespace {

// Rasterizes the copy at its ratio. The clipboard and PNG saving both use it, so the two give the
// same pixels.
QImage imageOf(const PictureCopy& picture) {
    QImage image = deviceImage(picture.areaSize(), picture.ratio);
    RasterCanvas canvas = canvasOnImage(image);
    picture.draw(canvas);
    // The file and the clipboard take the pixels as they are, without a ratio of their own.
    image.setDevicePixelRatio(1);
    return image;
}

std::string fileBytesOf(const PictureCopy& picture, PictureFormat format) {
    // PNG is rasterized; SVG and PDF are drawn as vectors. The lambda's reference to picture is
    // used only within this call.
    if (format == PictureFormat::Png) return pngBytesOf(imageOf(picture));
    return vectorPictureOf(
        picture.areaSize(), [&picture](Canvas& canvas) { picture.draw(canvas); }, format);
}

} // namespace

std::shared_ptr<const PictureCopy> PictureExport::pictureNow() const {
    PictureCopy copy = drawing_.copyFor(window_.size());
    // The ratio is 1, one pixel per unit, unless the menu item is checked.
    copy.ratio = atScreenRatio_->isChecked() ? screenRatio() : 1;
    return std::make_shared<const PictureCopy>(std::move(copy));
}

double PictureExport::screenRatio() const { return pictureRatioOf(window_.devicePixelRatioF()); }

void PictureExport::copyToClipboard() const {
    const auto picture = pictureNow();
    const std::optional<QImage> image =
        longWorkResult<QImage>(window_, QStringLiteral("Копируется рисунок…"), [picture] { return imageOf(*picture); });
    if (image) QGuiApplication::clipboard()->setImage(*image);
}

void PictureExport::save(const QString& path) const {
    const QString file = withPictureSuffix(path);
    // After withPictureSuffix the name always ends in a known extension, so value_or only covers
    // the type. For example, "plan" becomes "plan.png", which gives Png.
    const PictureFormat format = pictureFormatOfName(file.toStdString()).value_or(PictureFormat::Png);
    const auto picture = pictureNow();
    const std::optional<std::string> bytes = longWorkResult<std::string>(
        window_, QStringLiteral("Сохраняется рисунок…"), [picture, format] { return fileBytesOf(*picture, format); });
    if (bytes) writePictureFile(*bytes, file);
}

void PictureExport::print(QPrinter& printer) const {
    // On the window's thread, so the drawing itself serves: no copy of the list.
    printPicture(printer, drawingAreaOf(window_.size()).size(),
                 [this](Canvas& canvas) { drawing_.draw(canvas, window_.size()); });
}

// A default WorksheetChoice holds the dialog's first values, so only the path differs.
void PictureExport::saveWorksheet(const QString& path) const {
    WorksheetChoice choice;
    choice.path = path;
    saveWorksheet(choice);
}

void PictureExport::saveWorksheet(const WorksheetChoice& choice) const {
    const auto list = std::make_shared<const CoordinateList>(drawing_.list());
    // The separator is copied into a local, so the lambda holds a value of its own.
    const char16_t separator = DecimalSeparator;
    const std::optional<QByteArray> pdf =
        longWorkResult<QByteArray>(window_, QStringLiteral("Сохраняется лист-задание…"),
                                   [list, choice, separator] { return chosenWorksheetPdf(*list, choice, separator); });
    if (pdf) writeChosenWorksheet(*pdf, choice);
}

void PictureExport::askAndSave() {
    const QString path = dialog_.ask(&window_);
    if (path.isEmpty()) return;
    guard_([this, &path] { save(path); });
}

void PictureExport::askAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    guard_([this, &printer] { print(printer); });
}

void PictureExport::askAndSaveWorksheet() {
    std::optional<WorksheetChoice> choice = WorksheetDialog::ask(&window_, drawing_.list());
    if (!choice) return;
    // With listText set, chosenWorksheetPdf parses its own list from this text rather than using
    // drawing_.list().
    choice->listText = drawing_.memoList().memo().memoText(); // the entries keep the list's digits
    guard_([this, &choice] { saveWorksheet(*choice); });
}

void PictureExport::showMenu(QPoint globalPos) {
    QMenu menu(&window_);
    menu.addAction(saveAction_);
    menu.addAction(copyAction_);
    // Only a scaled screen has pixels of its own to offer.
    if (screenRatio() != 1) {
        atScreenRatio_->setText(
            QStringLiteral("В пикселях экрана (×%1)").arg(QLocale(QLocale::Russian).toString(screenRatio())));
        menu.addAction(atScreenRatio_);
    }
    menu.addAction(printAction_);
    menu.addSeparator();
    menu.addAction(worksheetAction_);
    // The separator appears only when the window has added items of its own.
    if (!menuActions_.empty()) menu.addSeparator();
    for (QAction* action : menuActions_) menu.addAction(action);
    menu.exec(globalPos);
}

} // namespace skribel
