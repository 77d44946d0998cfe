#include "app/widgets/HandlerGuard.h"

#include "text/Failure.h"

#include <QTimer>

#include <optional>
#include <utility>

namespace skribel {

HandlerGuard::HandlerGuard(QObject& context, FailurePresenter& presenter, ShowLine showLine)
    : context_(context), presenter_(presenter), showLine_(std::move(showLine)) {}

void HandlerGuard::atOnce(const std::function<void()>& handler) { run(Shown::AtOnce, handler); }

void HandlerGuard::afterEvent(const std::function<void()>& handler) {
    run(Shown::AfterEventOnceUntilItChanges, handler);
}

void HandlerGuard::run(Shown shown, const std::function<void()>& handler) {
    QString text;
    std::optional<std::size_t> line;
    try {
        handler();
        if (shown == Shown::AfterEventOnceUntilItChanges) lastShown_.clear();
        return;
    } catch (const Failure& failure) {
        text = failureBoxText(failure);
        line = failure.listLine();
    } catch (...) {
        // Anything else (out of memory, for one) must not end the program inside Qt's event loop.
        text = failureBoxText(unexpectedFailureText(std::current_exception()));
    }
    const auto present = [this, text, line] {
        presenter_.present(text);
        if (line) showLine_(*line);
    };
    if (shown == Shown::AtOnce) {
        lastShown_ = text;
        present();
    } else if (text != lastShown_) {
        lastShown_ = text;
        // Not from inside the paint: the box runs an event loop of its own.
        QTimer::singleShot(0, &context_, present);
    }
}

} // namespace skribel
