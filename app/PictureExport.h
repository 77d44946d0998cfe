#pragma once
// The picture leaves the window: the picture's context menu and its two actions, which are also the
// window's shortcuts (Ctrl+S saves it as a PNG file, Ctrl+Shift+C copies it to the clipboard).

#include "plot/Canvas.h"

#include <QAction>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace skribel {

class PictureExport final : public QObject {
public:
    // What the window offers: the size of its drawing area, and the drawing of Draw onto a canvas,
    // which throws its Failure.
    struct Picture {
        std::function<QSize()> areaSize;
        std::function<void(Canvas&)> draw;
    };
    // Runs an action at its event's edge, showing what escapes it in the failure box.
    using Guard = std::function<void(const std::function<void()>&)>;

    // Adds the two actions to window, which owns this object.
    PictureExport(QWidget& window, Picture picture, Guard guard);

    // The picture that Draw would draw now, over the whole drawing area; throws its Failure.
    QImage render() const;
    // Saves render() as a PNG file (".png" added when missing); throws Failure.
    void save(const QString& path) const;

    // The picture's context menu at globalPos.
    void showMenu(QPoint globalPos);

private:
    void askAndSave();

    QWidget& window_;
    Picture picture_;
    Guard guard_;
    QAction* saveAction_;
    QAction* copyAction_;
};

} // namespace skribel
