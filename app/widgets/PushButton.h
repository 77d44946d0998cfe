#pragma once
// A push button as the desktop that the window's layout comes from has it: Enter presses it while it
// has the focus, as Space does, and it stays no default button (Enter elsewhere does not press it).
// Qt's own button takes Enter only when it is a default or auto-default button.

#include <QPushButton>

namespace skribel {

class PushButton final : public QPushButton {
public:
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace skribel
