#pragma once
// Pointing at the picture from the keyboard. F6 turns it on and off: the picture takes the focus and
// a cross marks a grid node, at first the last point of the list when it is in view and otherwise
// the origin. The arrows move it a node, with Ctrl five; the status bar shows its coordinates as it
// does the mouse's ("x = 3; y = -2"); Enter asks for the node as the list's last line, Shift+Enter
// after an empty line. Escape, F6, Tab, a click beside the picture or the focus going elsewhere end
// it, and the focus goes back where it was. The cross is drawn only on the screen, over the picture;
// a screen reader hears its coordinates with the picture's description.

#include "app/picture/WindowDrawing.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QKeyEvent;
class QPainter;
class QStatusBar;
class QWidget;

namespace skribel {

class PictureView;

class KeyboardPointer final : public QObject {
    Q_OBJECT
public:
    // window's drawing area shows `drawing`; `picture` stands over it and takes the focus while
    // pointing. showAgain puts a part of the window's picture on the screen again, without drawing
    // it anew (so a paint draws the cross there). window owns this.
    KeyboardPointer(QWidget& window, PictureView& picture, QStatusBar& statusBar, WindowDrawing& drawing,
                    std::function<void(const QRect&)> showAgain);

    // F6, a shortcut of the window.
    QAction* toggleAction() const { return toggleAction_; }
    bool pointing() const { return node_.has_value(); }
    // The cross's centre in the window while it is on the picture.
    std::optional<QPoint> crossPosition() const;
    // The cross's node as the status bar shows it ("x = 3; y = -2"), empty while not pointing.
    QString crossText() const;
    // Draws the cross, when there is one, with painter on the window (logical pixels).
    void paintCross(QPainter& painter) const;

signals:
    // Enter asks for a list line (and an empty line before it when afterEmptyLine is set).
    void pointChosen(const std::u16string& line, bool afterEmptyLine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Node {
        std::int64_t x, y;
    };
    void start();
    void leave(bool focusBack);
    bool handleKey(const QKeyEvent& key);
    // Moves the cross up to `steps` nodes in the screen's direction (dx, dy), as far as the picture goes.
    void move(int dx, int dy, int steps);
    Node startNode(const PlaneValues& plane);
    std::optional<QPoint> pixelOf(const Node& node) const;
    void nodeChanged(const std::optional<QRect>& before);
    std::optional<QRect> crossRect() const;

    QWidget& window_;
    PictureView& picture_;
    QStatusBar& statusBar_;
    WindowDrawing& drawing_;
    std::function<void(const QRect&)> showAgain_;
    QAction* toggleAction_;
    std::optional<Node> node_; // where the cross stands, in grid nodes, while pointing
    QPointer<QWidget> focusBefore_;
    QString shown_; // the coordinates in the status bar, if they are there
};

} // namespace skribel
