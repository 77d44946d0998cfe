/*
 * Keeps each registered box on a plain editable-text accessible until a screen reader is heard.
 * Then it deletes those plain interfaces, so that the component's own factory serves the next
 * query. keepAccessibleQuietWhileUnheard() installs the factory and an activation observer once
 * per run and adds the box to a static list. screenReaderListens(), called by the observer or
 * directly, sets heard, drops destroyed boxes and runs each box's whenHeard.
 */
#include "app/listbox/MemoAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace skribel {

namespace {

struct QuietBox {
    QPointer<QWidget> box;
    std::function<void()> whenHeard;
};

std::vector<QuietBox>& quietBoxes() {
    static std::vector<QuietBox> boxes;
    return boxes;
}

bool isQuietBox(const QObject* object) {
    return std::any_of(quietBoxes().begin(), quietBoxes().end(),
                       [object](const QuietBox& quiet) { return quiet.box == object; });
}

// Once set, heard stays true for the rest of the run, so quietAccessible never again answers for a
// box.
bool heard = false;

// Asked before the component's factory, which was installed earlier: a plain accessible while no
// one listens, and otherwise nothing, so that the component's factory makes its own.
QAccessibleInterface* quietAccessible(const QString&, QObject* object) {
    if (screenReaderHeard() || !isQuietBox(object)) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

class ScreenReaderWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) screenReaderListens();
    }
};

} // namespace

void keepAccessibleQuietWhileUnheard(QWidget& box, std::function<void()> whenHeard) {
    // Being a static local, this installs the factory and observer on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(quietAccessible);
        static ScreenReaderWatch watch;
        QAccessible::installActivationObserver(&watch);
        return true;
    }();
    (void)installed;
    quietBoxes().push_back({&box, std::move(whenHeard)});
}

bool screenReaderHeard() { return heard || QAccessible::isActive(); }

void screenReaderListens() {
    heard = true;
    auto& boxes = quietBoxes();
    // A destroyed box leaves a null QPointer, and it is dropped here before the loop.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const QuietBox& quiet) { return !quiet.box; }),
                boxes.end());
    for (const QuietBox& quiet : boxes) {
        // The plain one goes; the next query makes the component's.
        if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(quiet.box))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
        // Runs on every call of screenReaderListens, not only the first.
        quiet.whenHeard();
    }
}

} // namespace skribel
