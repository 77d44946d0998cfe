#pragma once
// On X11 Qt answers the server's expose of a window (a part that another window uncovers, a window
// mapped again) from its own back buffer, without a paint event: the picture there would be the one
// drawn last, not one drawn from the texts as they are then. This filter on the widget's QWindow
// turns every expose into an update of the exposed region, which Qt then paints at once, within its
// handling of the same expose, so the old pixels never reach the screen.

#include <QObject>

class QWidget;

namespace skribel {

class ExposeRepaint final : public QObject {
public:
    // The widget must be a window whose native window exists (QWidget::create() has run).
    explicit ExposeRepaint(QWidget& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace skribel
