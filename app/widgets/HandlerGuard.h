#pragma once
// The edge of the window's handlers: Qt lets no exception cross its event machinery, so each handler
// runs through here, and what escapes it is shown in the failure box; a failure of a list line then
// has that line shown in the list.

#include "app/widgets/FailureBox.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>

namespace skribel {

class HandlerGuard {
public:
    // Shows list line `index` (from 0) once the box of its failure is closed.
    using ShowLine = std::function<void(std::size_t index)>;

    // context: the window, which outlives the boxes shown after an event.
    HandlerGuard(QObject& context, FailurePresenter& presenter, ShowLine showLine);

    // Runs a handler; a failure that escapes it is shown at once, inside the handler's event.
    void atOnce(const std::function<void()>& handler);
    // Runs a paint's or a resize's handler; a failure that escapes it is shown after the event, and
    // only when it differs from the one shown last, so a failing paint does not become a chain of
    // boxes. A run that succeeds forgets the failure.
    void afterEvent(const std::function<void()>& handler);
    // atOnce, for the window's actions.
    ActionGuard actionGuard() {
        return [this](const std::function<void()>& action) { atOnce(action); };
    }

private:
    enum class Shown { AtOnce, AfterEventOnceUntilItChanges };
    void run(Shown shown, const std::function<void()>& handler);

    QObject& context_;
    FailurePresenter& presenter_;
    ShowLine showLine_;
    QString lastShown_;
};

} // namespace skribel
