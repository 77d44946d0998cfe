#include "app/lists/ListRecovery.h"

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/FailureBox.h"
#include "plot/ListBytes.h"
#include "store/FileError.h"
#include "store/FileSystem.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <chrono>

namespace skribel {

namespace {

// The number of lines of a list's text: none for an empty one.
std::size_t lineCount(std::u16string_view text) {
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

QString pathText(const std::string& path) { return QString::fromLocal8Bit(path.data(), qsizetype(path.size())); }

std::string listFileOf(const std::string& folder) { return folder + kCoordinateListFileName; }

} // namespace

QString recoveryCopyLine(std::size_t lines, const QDateTime& madeAt, bool fromEarlierList) {
    // "из 1 строки", "из 21 строки", but "из 11 строк", "из 5 строк".
    const bool singular = lines % 10 == 1 && lines % 100 != 11;
    return QStringLiteral("%1: список из %2 %3%4")
        .arg(madeAt.toString(QStringLiteral("dd.MM.yyyy в HH:mm:ss")))
        .arg(lines)
        .arg(singular ? QStringLiteral("строки") : QStringLiteral("строк"))
        .arg(fromEarlierList ? QStringLiteral(", сделан с прежнего koord.txt") : QString());
}

RecoveryOffer recoveryOffer(const QStringList& copyLines) {
    const QString question =
        copyLines.size() == 1
            ? QStringLiteral("Прошлый запуск программы завершился без сохранения. Его список остался в копии. "
                             "Восстановить его?")
            : QStringLiteral("Прошлые запуски программы завершились без сохранения. Их списки остались в "
                             "копиях. Восстановить выбранный? Остальные копии будут удалены.");
    return {question, copyLines};
}

ListRecovery::ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter, Tell tell,
                           QObject* parent)
    : QObject(parent), memo_(memo), programFolder_(programFolder),
      run_(std::move(programFolder), listSourceOf(listFileOf(programFolder_))),
      fileAtLoad_(listSourceOf(kCoordinateListFileName)), presenter_(presenter), tell_(std::move(tell)) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &ListRecovery::snapshotIfDue);
    connect(memo_, &CoordinateMemo::bytesEdited, this, &ListRecovery::onEdit);
    connect(memo_, &CoordinateMemo::textReplaced, this, &ListRecovery::onTextReplaced);
}

ListRecovery::~ListRecovery() {
    if (snapshot_.valid()) snapshot_.wait();
}

void ListRecovery::onEdit(std::size_t position, std::size_t removed, std::size_t inserted) {
    if (!journal_) journal_ = run_.journal();
    if (journal_->path().empty()) return tellKeeping({}); // no state folder at all
    if (!memo_->differsFromLoad()) {
        journal_->remove(); // every edit undone: nothing unsaved
        return;
    }
    if (const std::optional<KeepOutcome> outcome =
            journal_->append({position, removed, memo_->memoBytes(position, inserted)})) {
        if (!*outcome) tellKeeping(*outcome);
    }
    snapshotIfDue();
}

void ListRecovery::onTextReplaced() {
    if (!journal_) journal_ = run_.journal();
    // The edits so far are of a text that is gone: the journal starts again from the new one.
    journal_->remove();
    if (memo_->differsFromLoad()) snapshotIfDue();
}

void ListRecovery::snapshotIfDue() {
    if (retry_.isActive() || !journal_) return;
    if (snapshot_.valid()) {
        if (snapshot_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return; // it asks again
        heardSnapshot();
    }
    if (!journal_->wantsSnapshot() || !memo_->differsFromLoad()) return;
    std::optional<RecoveryJournal::Snapshot> snapshot =
        journal_->beginSnapshot(std::make_shared<const std::string>(memo_->memoBytes()));
    if (!snapshot) return;
    // Written on its own thread: a list of a million lines is tens of megabytes. Once it is done the
    // window hears how it went, and whether the next one is due already.
    snapshot_ = std::async(std::launch::async, [this, journal = journal_, snapshot = std::move(*snapshot)] {
        const KeepOutcome outcome = journal->writeSnapshot(snapshot);
        QMetaObject::invokeMethod(this, [this] { snapshotIfDue(); }, Qt::QueuedConnection);
        return outcome;
    });
}

void ListRecovery::heardSnapshot() {
    const KeepOutcome outcome = snapshot_.get();
    tellKeeping(outcome);
    if (!outcome) retry_.start();
}

void ListRecovery::finishWrites() {
    memo_->settleEdit();
    if (snapshot_.valid()) heardSnapshot();
}

void ListRecovery::offer() {
    StartFindings found = run_.lookAtStart(listSourceOf(listFileOf(programFolder_)));
    QStringList words;
    if (found.notPrivate) {
        words << QStringLiteral("Папка состояния программы не только ваша: копии списков в ней не читаются и не "
                                "сохраняются.");
    }
    if (found.otherRuns > 0) {
        words << QStringLiteral("Этот список уже открыт в другом окне программы: сохранится то, что закроют последним.");
    }
    for (const std::string& path : found.tooLarge) {
        words << QStringLiteral("Копия списка больше, чем вмещает список, и отложена: %1.").arg(pathText(path));
    }
    for (const auto& [path, reason] : found.unreadable) {
        words << QStringLiteral("Копию списка %1 не прочитать (%2), она оставлена как есть.")
                     .arg(pathText(path), QString::fromStdU16String(reason));
    }
    for (const std::string& path : found.foreign) {
        words << QStringLiteral("%1 — не ваш файл, он не прочитан.").arg(pathText(path));
    }
    for (const auto& [path, reason] : found.lockless) {
        words << QStringLiteral("Блокировку %1 не взять (%2); её копия предложена.")
                     .arg(pathText(path), QString::fromStdU16String(reason));
    }
    if (!words.isEmpty()) tell_(words.join(u' '));

    // Only a copy needs the box's text: without one the box need not take its bytes before the first
    // picture, and a copy is compared with the bytes as they stand, not with a text made of them.
    std::vector<LeftCopy> offers;
    for (LeftCopy& left : found.offers) {
        if (holdsListText(memo_->memoBytes(), left.content.text)) {
            left.remove();
        } else {
            offers.push_back(std::move(left));
        }
    }
    if (offers.empty()) return;
    QStringList lines;
    for (const LeftCopy& left : offers) {
        lines << recoveryCopyLine(lineCount(left.content.text), QDateTime::fromMSecsSinceEpoch(left.content.madeAtMs),
                                  left.fromEarlierList);
    }
    const RecoveryAnswer answer = presenter_.chooseRecovery(recoveryOffer(lines));
    if (answer.choice == RecoveryAnswer::Choice::Keep) return; // their claims let go: the next start asks again
    for (std::size_t i = 0; i < offers.size(); ++i) {
        if (answer.choice == RecoveryAnswer::Choice::Restore && i == static_cast<std::size_t>(answer.copy)) {
            memo_->replaceTextUndoably(offers[i].content.text);
            restored_.push_back(std::move(offers[i]));
        } else {
            offers[i].remove();
        }
    }
}

void ListRecovery::saveAtEnd(const std::function<void()>& save) {
    // Every edit is in the journal before the save begins: a kill during a long save finds them.
    finishWrites();
    retry_.stop();
    if (journal_ && !journal_->standing() && memo_->differsFromLoad()) {
        if (const auto snapshot = journal_->beginSnapshot(std::make_shared<const std::string>(memo_->memoBytes()))) {
            journal_->writeSnapshot(*snapshot);
        }
    }
    // Another run saved the file since this one read it: what that run saved is kept, not lost.
    std::optional<std::u16string> replaced;
    if (const ListSource now = listSourceOf(kCoordinateListFileName); now.exists && now != fileAtLoad_) {
        try {
            replaced = decodeCoordinateList(FileSystem::real().readAll(kCoordinateListFileName));
        } catch (const FileError&) {
        }
    }
    save();
    if (replaced && *replaced != memo_->memoText()) {
        run_.keepForNextStart(*replaced, listSourceOf(listFileOf(programFolder_)));
    }
    if (journal_) journal_->remove();
    run_.copy().remove();
    for (const LeftCopy& left : restored_) left.remove();
}

void ListRecovery::tellKeeping(const KeepOutcome& outcome) {
    if (keeping_ == outcome.kept) return;
    const bool first = !keeping_.has_value();
    keeping_ = outcome.kept;
    if (outcome.kept) {
        if (!first) tell_(QStringLiteral("Копия набранного списка снова сохраняется."));
        return;
    }
    const QString reason = outcome.reason.empty()
                               ? QStringLiteral("нет папки для неё: не заданы HOME и XDG_STATE_HOME")
                               : QString::fromStdU16String(outcome.reason);
    tell_(QStringLiteral("Набранное не защищено: копию списка не сохранить в папке состояния (%1).").arg(reason));
}

} // namespace skribel
