#pragma once
// Work that can take more than a moment (a worksheet, the picture of a million-line list) runs on
// another thread while the window goes on painting; once it has taken half a second a progress
// dialog shows, whose "Отмена" gives up the work. The work must own everything it reads: it may go on
// after a cancel, and its result is then dropped, so nothing of it reaches a file.

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace skribel {

// Runs work, with `doing` as the dialog's text ("Сохраняется рисунок…"); false when the user
// cancelled it. What work throws is thrown here.
bool runLongWork(QWidget& window, const QString& doing, std::function<void()> work);

// The same for work with a result: nothing when the user cancelled it.
template <typename Result>
std::optional<Result> longWorkResult(QWidget& window, const QString& doing, std::function<Result()> work) {
    auto result = std::make_shared<std::optional<Result>>();
    if (!runLongWork(window, doing, [result, work = std::move(work)] { result->emplace(work()); })) return std::nullopt;
    return std::move(*result);
}

} // namespace skribel
