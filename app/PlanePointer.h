#pragma once
// The picture answers the mouse: while it is over the drawing area the status bar shows the plane's
// coordinates under it ("x = 3; y = -2"), and while "Ставить точки щелчком" is checked a left click
// adds that point to the list, after an empty line with Shift.

#include "plot/CoordinatePlane.h"
#include "plot/PlanePoint.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QAction;
class QStatusBar;
class QWidget;

namespace skribel {

class PlanePointer final : public QObject {
public:
    struct Picture {
        std::function<QRect()> drawingArea;
        // The origin and scale of the last drawing; nothing when its grid settings failed.
        std::function<std::optional<PlaneValues>()> lastPlane;
    };
    // Adds a list line (and an empty line before it when afterEmptyLine is set) and draws.
    using AddPoint = std::function<void(const std::u16string& line, bool afterEmptyLine)>;

    // Watches window, whose drawing area is the picture, and the controls `beside` it, where the
    // pointer leaves the picture without leaving the window. window owns this.
    PlanePointer(QWidget& window, QStatusBar& statusBar, Picture picture, AddPoint addPoint,
                 std::initializer_list<QWidget*> beside);

    // "Ставить точки щелчком": checkable, off at start, for the picture's context menu.
    QAction* clickAction() const { return clickAction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<PlanePoint> pointAt(QPoint position) const;
    void showAt(QPoint position);
    // Takes away the coordinates, and only them, from the status bar.
    void clear();

    QWidget& window_;
    QStatusBar& statusBar_;
    Picture picture_;
    AddPoint addPoint_;
    QAction* clickAction_;
    QString shown_; // the coordinates in the status bar, if they are there
};

} // namespace skribel
