/*
 * Keeps a recovery copy of the list box's text. Each linesChanged or textReplaced signal restarts
 * a single-shot timer, and kPauseMs after the last one keepNow writes the copy or removes it.
 * offer runs at the start to put a copy left by an earlier run before the user. discard drops the
 * copy after the list is saved, unless the start's question went unanswered.
 */
#include "app/ListRecovery.h"

#include "app/CoordinateMemo.h"
#include "app/FailureBox.h"

#include <algorithm>

namespace skribel {

namespace {

// The number of lines of a list's text: none for an empty one.
std::size_t lineCount(std::u16string_view text) {
    // Example: "a\nb" and "a\n" both count as 2 lines.
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

} // namespace

QString recoveryQuestion(std::size_t lines) {
    // "из 1 строки", "из 21 строки", but "из 11 строк", "из 5 строк".
    const bool singular = lines % 10 == 1 && lines % 100 != 11;
    return QStringLiteral("Прошлый запуск программы завершился без сохранения. Восстановить его список из %1 %2?")
        .arg(lines)
        .arg(singular ? QStringLiteral("строки") : QStringLiteral("строк"));
}

ListRecovery::ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter,
                           QObject* parent)
    : QObject(parent), memo_(memo), copy_(std::move(programFolder)), presenter_(presenter) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] { keepNow(); });
    // Every edit restarts the timer, so the copy is written only once the edits pause. qOverload<>
    // selects start() without an interval.
    connect(memo_, &CoordinateMemo::linesChanged, &pause_, qOverload<>(&QTimer::start));
    connect(memo_, &CoordinateMemo::textReplaced, &pause_, qOverload<>(&QTimer::start));
}

void ListRecovery::offer() {
    const std::optional<std::u16string> left = copy_.left();
    if (!left) return;
    const std::u16string& text = *left;
    // A copy equal to the box's text has nothing to restore, so it goes without a question.
    if (text == memo_->memoText()) {
        copy_.remove();
        return;
    }
    const std::optional<bool> restore = presenter_.confirm(recoveryQuestion(lineCount(text)));
    if (!restore) {
        keepAfterSave_ = true; // the session ended before the answer: ask again next time
    } else if (*restore) {
        memo_->replaceTextUndoably(text);
    } else {
        copy_.remove();
    }
}

void ListRecovery::keepNow() {
    // The timer is stopped so that a pending timeout does not write the same text a second time.
    pause_.stop();
    if (memo_->differsFromLoad()) {
        copy_.keep(memo_->memoText());
    } else {
        copy_.remove();
    }
}

void ListRecovery::discard() {
    pause_.stop();
    // Stopping the timer first keeps a later timeout from writing the copy again after the save.
    if (!keepAfterSave_) copy_.remove();
}

} // namespace skribel
