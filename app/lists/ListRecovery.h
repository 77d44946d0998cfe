#pragma once
// The window's side of the recovery copy (store/RecoveryCopyRun.h, store/RecoveryJournal.h): while
// the list has unsaved changes, each edit of the box is appended to this run's journal as it is made,
// and now and then a new snapshot of the box's bytes is written on another thread; at the start the
// copies that gone runs left are offered in one question; after the end-of-run save this run's
// journal goes. It only listens to the list box's signals.

#include "store/RecoveryCopyRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skribel {

class CoordinateMemo;
class FailurePresenter;
struct RecoveryOffer;

// The line of the start's question for one copy, in Russian: when it was made, how many lines it
// holds, and whether it was made from an earlier list file.
QString recoveryCopyLine(std::size_t lines, const QDateTime& madeAt, bool fromEarlierList);
// The question for copies, one line each.
RecoveryOffer recoveryOffer(const QStringList& copyLines);

class ListRecovery final : public QObject {
public:
    // After a snapshot that could not be written, the next is tried this much later.
    static constexpr int kRetryMs = 2000;
    using Tell = std::function<void(const QString&)>;

    // Made once the list is loaded: its text now is what the list file holds. The presenter asks
    // the question of offer(); tell puts a word in the status bar.
    ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter, Tell tell,
                 QObject* parent);
    ~ListRecovery() override;

    // At the start, with the window shown: the copies that gone runs left and that differ from the
    // list, in one question; the chosen one replaces the box's text as one undoable step. Says what
    // else the state folder held.
    void offer();
    // Waits until the edits made so far are in the journal and the snapshot being written is in place.
    void finishWrites();
    // The end-of-run save: save(), and once that is done this run's journal goes. What the save
    // replaces of another run's save is kept for the next start.
    void saveAtEnd(const std::function<void()>& save);

private:
    void onEdit(std::size_t position, std::size_t removed, std::size_t inserted);
    void onTextReplaced();
    void snapshotIfDue();
    // Takes in the outcome of the snapshot written last.
    void heardSnapshot();
    void tellKeeping(const KeepOutcome& outcome);

    CoordinateMemo* memo_;
    std::string programFolder_;
    RecoveryCopyRun run_;
    std::shared_ptr<RecoveryJournal> journal_;
    ListSource fileAtLoad_; // the list file the save writes, as it stood at the load
    FailurePresenter& presenter_;
    Tell tell_;
    QTimer retry_;
    std::future<KeepOutcome> snapshot_;   // the snapshot being written, if any
    std::optional<bool> keeping_;         // whether the last copy could be kept
    std::vector<LeftCopy> restored_;      // restored, removed once this run's save is done
};

} // namespace skribel
