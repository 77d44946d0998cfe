#include "app/widgets/ExposeRepaint.h"

#include <QEvent>
#include <QExposeEvent>
#include <QWidget>
#include <QWindow>

#include <cassert>

namespace skribel {

namespace {

// Qt 6 marks the region of an expose as deprecated, telling windows to paint on paint events; but
// the xcb platform sends a QWindow no paint event for an expose, so its region is the only account
// of what was uncovered.
QRegion exposedRegion(const QExposeEvent& event) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return event.region();
    QT_WARNING_POP
}

} // namespace

ExposeRepaint::ExposeRepaint(QWidget& window) : QObject(&window), window_(window) {
    assert(window.isWindow() && window.windowHandle() != nullptr);
    window.windowHandle()->installEventFilter(this);
}

bool ExposeRepaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        // Marked dirty before Qt handles the expose: its sync of the back buffer then paints this
        // region before it copies the buffer to the screen. A top-level widget's coordinates are
        // its QWindow's.
        window_.update(exposedRegion(*static_cast<QExposeEvent*>(event)));
    }
    return false;
}

} // namespace skribel
