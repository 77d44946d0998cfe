#pragma once
// The picture answers the mouse: while it is over the drawing area the status bar shows the plane's
// coordinates under it ("x = 3; y = -2"), and while "Ставить точки щелчком" is checked a left click
// adds that point to the list, after an empty line with Shift.

#include "app/picture/WindowDrawing.h"
#include "plot/PlanePoint.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

class QAction;
class QMouseEvent;
class QStatusBar;
class QWidget;

namespace skribel {

class PlanePointer final : public QObject {
    Q_OBJECT
public:
    // Watches window, whose drawing area shows `drawing`, and the controls `beside` it, where the
    // pointer leaves the picture without leaving the window. window owns this.
    PlanePointer(QWidget& window, QStatusBar& statusBar, const WindowDrawing& drawing,
                 std::initializer_list<QWidget*> beside);

    // "Ставить точки щелчком": checkable, off at start, for the picture's context menu; F7.
    QAction* clickAction() const { return clickAction_; }

signals:
    // A click asks for a list line (and an empty line before it when afterEmptyLine is set).
    void pointClicked(const std::u16string& line, bool afterEmptyLine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picture's pixel under the mouse, as the picture is drawn for the screen's device pixels.
    QPoint pixelUnder(const QMouseEvent& event) const;
    std::optional<PlanePoint> pointAt(QPoint position) const;
    void showAt(QPoint position);
    // Takes away the coordinates, and only them, from the status bar.
    void clear();

    QWidget& window_;
    QStatusBar& statusBar_;
    const WindowDrawing& drawing_;
    QAction* clickAction_;
    QString shown_; // the coordinates in the status bar, if they are there
};

} // namespace skribel
