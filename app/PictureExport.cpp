#include "app/PictureExport.h"

#include "app/PictureFile.h"
#include "app/WindowSurface.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

namespace skribel {

PictureExport::PictureExport(QWidget& window, Picture picture, Guard guard)
    : QObject(&window), window_(window), picture_(std::move(picture)), guard_(std::move(guard)) {
    saveAction_ = new QAction(QStringLiteral("Сохранить рисунок как PNG…"), this);
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction_, &QAction::triggered, this, [this] { askAndSave(); });
    copyAction_ = new QAction(QStringLiteral("Копировать рисунок"), this);
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyAction_, &QAction::triggered, this,
            [this] { guard_([this] { QGuiApplication::clipboard()->setImage(render()); }); });
    window.addActions({saveAction_, copyAction_});
}

QImage PictureExport::render() const {
    QImage image(picture_.areaSize(), QImage::Format_RGB32);
    RasterCanvas canvas = canvasOnImage(image);
    picture_.draw(canvas);
    return image;
}

void PictureExport::save(const QString& path) const { savePictureAsPng(render(), withPngSuffix(path)); }

void PictureExport::askAndSave() {
    const QString path = QFileDialog::getSaveFileName(&window_, QStringLiteral("Сохранить рисунок"),
                                                      QStringLiteral("рисунок.png"),
                                                      QStringLiteral("Рисунок PNG (*.png)"));
    if (path.isEmpty()) return;
    guard_([this, &path] { save(path); });
}

void PictureExport::showMenu(QPoint globalPos) {
    QMenu menu(&window_);
    menu.addAction(saveAction_);
    menu.addAction(copyAction_);
    menu.exec(globalPos);
}

} // namespace skribel
