/*
 * Return or keypad Enter, with no modifier other than the keypad flag, clicks the button; every
 * other key goes to QPushButton.
 */
#include "app/widgets/PushButton.h"

#include <QKeyEvent>

namespace skribel {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace skribel
