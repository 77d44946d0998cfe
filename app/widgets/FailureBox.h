#pragma once
// The failure message box: the one place where a failure that escaped a handler reaches the user.

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace skribel {

class Failure;

// The box's text: the message with withFullStop's rule (text/Failure.h).
QString failureBoxText(const QString& message);
QString failureBoxText(const Failure& failure);

// The message for something other than a Failure that escaped a handler: "Out of memory" for a
// failed allocation, the text of another standard exception, else "Unexpected failure".
QString unexpectedFailureText(const std::exception_ptr& escaped);

// The application title, from the executable's file name: what follows the last "/", cut at its
// first ".", every character after the first in lower case. It captions every failure box.
QString applicationTitleFor(const QString& executablePath);

// Runs an action at its event's edge, showing what escapes it in the failure box (the window's way).
using ActionGuard = std::function<void(const std::function<void()>&)>;

// Shows the text of a failure box, and asks the one question of the start (whether to restore a
// recovery copy). The window holds one; tests put in a recorder instead of the modal boxes.
class FailurePresenter {
public:
    virtual ~FailurePresenter() = default;
    virtual void present(const QString& text) = 0;
    // Whether the user answers yes (the default answer); nothing when the box was closed without an
    // answer, as the end of the session closes it.
    virtual std::optional<bool> confirm(const QString& question) = 0;
};

// The modal box: the text as plain text, the application title as caption, critical icon, one OK
// button, owned by the active window; the mouse is released first and the focus goes back where it
// was after.
class MessageBoxPresenter final : public FailurePresenter {
public:
    explicit MessageBoxPresenter(QString caption) : caption_(std::move(caption)) {}
    void present(const QString& text) override;
    // The question icon, the buttons "Да" (the default) and "Нет".
    std::optional<bool> confirm(const QString& question) override;

private:
    QString caption_;
};

} // namespace skribel
