/*
 * Gives the picture widget its accessible. A factory installed once per process makes a Graphic
 * interface that asks the view's describe callback for the description each time it is read, and
 * descriptionChanged tells listening readers to ask again.
 */
#include "app/pointing/PictureView.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

namespace skribel {

namespace {

class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return static_cast<const PictureView*>(widget())->description();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* pictureAccessible(const QString&, QObject* object) {
    auto* view = qobject_cast<PictureView*>(object);
    return view != nullptr ? new PictureAccessible(view) : nullptr;
}

} // namespace

PictureView::PictureView(QWidget& window, std::function<QString()> describe)
    : QWidget(&window), describe_(std::move(describe)) {
    // The static local runs installFactory only at the first construction, however many views are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(pictureAccessible);
        return true;
    }();
    (void)installed;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Рисунок"));
}

void PictureView::descriptionChanged() {
    // No event is sent while no accessibility client is active.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace skribel
