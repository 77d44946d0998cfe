/*
 * Creates the picture's four actions (save, copy, print and worksheet) with their shortcuts and
 * adds them to the window. Each action first asks what it needs through a dialog, and a cancelled
 * dialog does nothing. The work itself runs inside guard_. drawing_ draws the picture at the
 * window's size, either onto an image for PNG files and the clipboard or through a canvas callback
 * for vector files and printing. showMenu offers the same actions followed by menuActions_.
 */
#include "app/PictureExport.h"

#include "app/PaperExport.h"
#include "app/PictureFile.h"
#include "app/WindowSurface.h"
#include "app/WorksheetDialog.h"
#include "paper/PictureFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>

namespace skribel {

PictureExport::PictureExport(QWidget& window, WindowDrawing& drawing, ActionGuard guard)
    : QObject(&window), window_(window), drawing_(drawing), guard_(std::move(guard)) {
    // The actions are children of this object, which the window owns, so they are deleted with it.
    saveAction_ = new QAction(QStringLiteral("Сохранить рисунок…"), this);
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, [this] { askAndSave(); });
    copyAction_ = new QAction(QStringLiteral("Копировать рисунок"), this);
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyAction_, &QAction::triggered, this,
            [this] { guard_([this] { QGuiApplication::clipboard()->setImage(render()); }); });
    printAction_ = new QAction(QStringLiteral("Печать…"), this);
    printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printAction_, &QAction::triggered, this, [this] { askAndPrint(); });
    worksheetAction_ = new QAction(QStringLiteral("Сохранить лист-задание (PDF)…"), this);
    connect(worksheetAction_, &QAction::triggered, this, [this] { askAndSaveWorksheet(); });
    window.addActions({saveAction_, copyAction_, printAction_, worksheetAction_});
}

// drawingAreaOf derives the drawing area from the whole window size. Only its size is used here,
// and it sizes both the images and the vector pages.
QSize PictureExport::areaSize() const { return drawingAreaOf(window_.size()).size(); }

void PictureExport::draw(Canvas& canvas) const { drawing_.draw(canvas, window_.size()); }

QImage PictureExport::render() const {
    QImage image(areaSize(), QImage::Format_RGB32);
    RasterCanvas canvas = canvasOnImage(image);
    draw(canvas);
    return image;
}

void PictureExport::save(const QString& path) const {
    const QString file = withPictureSuffix(path);
    // The format comes from the name after the suffix is added. A name whose format cannot be told
    // falls back to PNG.
    const PictureFormat format = pictureFormatOfName(file.toStdString()).value_or(PictureFormat::Png);
    if (format == PictureFormat::Png) {
        savePictureAsPng(render(), file);
    } else {
        // Other formats are drawn again as vectors through the same draw callback, not taken from
        // a raster image.
        writePictureFile(vectorPictureOf(areaSize(), [this](Canvas& canvas) { draw(canvas); }, format), file);
    }
}

void PictureExport::print(QPrinter& printer) const {
    printPicture(printer, areaSize(), [this](Canvas& canvas) { draw(canvas); });
}

void PictureExport::saveWorksheet(const QString& path) const {
    // Only the path is set, and the other choices keep WorksheetChoice's defaults.
    WorksheetChoice choice;
    choice.path = path;
    saveChosenWorksheet(drawing_.list(), choice);
}

void PictureExport::askAndSave() {
    const QString path = dialog_.ask(&window_);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    guard_([this, &path] { save(path); });
}

void PictureExport::askAndPrint() {
    // HighResolution gives the printer its device resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    guard_([this, &printer] { print(printer); });
}

void PictureExport::askAndSaveWorksheet() {
    const std::optional<WorksheetChoice> choice = WorksheetDialog::ask(&window_, drawing_.list());
    if (!choice) return;
    guard_([this, &choice] { saveChosenWorksheet(drawing_.list(), *choice); });
}

void PictureExport::showMenu(QPoint globalPos) {
    QMenu menu(&window_);
    menu.addAction(saveAction_);
    menu.addAction(copyAction_);
    menu.addAction(printAction_);
    menu.addSeparator();
    menu.addAction(worksheetAction_);
    // The separator before the window's own items appears only when there are any.
    if (!menuActions_.empty()) menu.addSeparator();
    for (QAction* action : menuActions_) menu.addAction(action);
    menu.exec(globalPos);
}

} // namespace skribel
