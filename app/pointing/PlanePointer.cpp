/*
 * Follows the mouse through an event filter on the window. Each move turns the pixel under the
 * mouse into a plane point of the last drawing and shows it in the status bar. While the F7 action
 * is checked, a left press emits that point as a list line instead of reaching the window. The
 * window's Leave and an Enter into a control beside the picture clear the text.
 */
#include "app/pointing/PlanePointer.h"

#include "app/picture/WindowSurface.h"
#include "plot/NumberText.h"

#include <QAction>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWidget>

namespace skribel {

PlanePointer::PlanePointer(QWidget& window, QStatusBar& statusBar, const WindowDrawing& drawing,
                           std::initializer_list<QWidget*> beside)
    : QObject(&window), window_(window), statusBar_(statusBar), drawing_(drawing) {
    clickAction_ = new QAction(QStringLiteral("Ставить точки щелчком"), this);
    clickAction_->setCheckable(true);
    clickAction_->setShortcut(QKeySequence(Qt::Key_F7));
    window.addAction(clickAction_);
    // Tracking makes the window get moves with no button held, so the coordinates follow the bare
    // pointer.
    window.setMouseTracking(true);
    window.installEventFilter(this);
    for (QWidget* widget : beside) widget->installEventFilter(this);
}

bool PlanePointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        // Into a control beside the picture: the window hears of no leave then.
        if (event->type() == QEvent::Enter) clear();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: showAt(pixelUnder(*static_cast<QMouseEvent*>(event))); break;
    case QEvent::Leave: clear(); break;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Other buttons, and a left press while the action is off, go on to the window.
        if (press->button() != Qt::LeftButton || !clickAction_->isChecked()) break;
        const std::optional<PlanePoint> point = pointAt(pixelUnder(*press));
        if (!point) break;
        emit pointClicked(listLineOf(*point, DecimalSeparator), press->modifiers().testFlag(Qt::ShiftModifier));
        // Returning true swallows the press, so the window's own handling never sees it.
        return true;
    }
    default: break;
    }
    return false;
}

QPoint PlanePointer::pixelUnder(const QMouseEvent& event) const {
    return pictureLogicalPixel(event.position(), window_.devicePixelRatioF());
}

std::optional<PlanePoint> PlanePointer::pointAt(QPoint position) const {
    // Outside the drawing area, or before any grid has been drawn, there is no point.
    if (!drawingAreaOf(window_.size()).contains(position)) return std::nullopt;
    const std::optional<PlaneValues> plane = drawing_.lastPlane();
    if (!plane) return std::nullopt;
    return planePointAt(*plane, position.x(), position.y());
}

void PlanePointer::showAt(QPoint position) {
    const std::optional<PlanePoint> point = pointAt(position);
    if (!point) {
        clear();
        return;
    }
    shown_ = QString::fromStdU16String(pointerText(*point, DecimalSeparator));
    statusBar_.showMessage(shown_);
}

void PlanePointer::clear() {
    if (shown_.isEmpty()) return;
    // The bar is cleared only while it still shows these coordinates, so a different message shown
    // since is left standing.
    if (statusBar_.currentMessage() == shown_) statusBar_.clearMessage();
    shown_.clear();
}

} // namespace skribel
