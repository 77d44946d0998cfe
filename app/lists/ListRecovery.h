#pragma once
// The window's side of the recovery copy (store/RecoveryCopyRun.h): while the list has unsaved
// changes, its text is copied a couple of seconds after the typing pauses, and again before the
// end-of-run save when the typing is newer than the copy; at the start the copies that gone runs
// left are offered, newest first; after the end-of-run save this run's copy goes.
// It only listens to the list box's textChanged signal, whatever widget the box is built on.

#include "store/RecoveryCopyRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skribel {

class CoordinateMemo;
class FailurePresenter;

// The question of the start, in Russian, for a copy of lines lines, with the time it was made.
QString recoveryQuestion(std::size_t lines, const QDateTime& madeAt = {});

class ListRecovery final : public QObject {
public:
    static constexpr int kPauseMs = 2000;
    using Tell = std::function<void(const QString&)>;

    // Made once the list is loaded: its text now is what the list file holds. The presenter asks
    // the question of offer(); tell puts a word in the status bar.
    ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter, Tell tell,
                 QObject* parent);

    // At the start, with the window shown: each copy that a gone run left, made from the list file
    // as it is now and differing from it, is offered; on yes its text replaces the box's as one
    // undoable step, on no the copy goes. Says what else the state folder held.
    void offer();
    // Writes the copy of the box's text now, or removes the copy when the text is what the file holds.
    void keepNow();
    // The end-of-run save: the copy made current first, then save(); once that is done this run's
    // copy goes. What the save replaces of another run's save is kept for the next start.
    void saveAtEnd(const std::function<void()>& save);

private:
    void tellKeeping(const KeepOutcome& outcome);

    CoordinateMemo* memo_;
    std::string programFolder_;
    RecoveryCopyRun run_;
    ListSource fileAtLoad_;   // the list file the save writes, as it stood at the load
    FailurePresenter& presenter_;
    Tell tell_;
    QTimer pause_;
    bool copyBehind_ = false;             // typed since the copy was made
    std::optional<bool> keeping_;         // whether the last copy could be kept
    std::vector<LeftCopy> restored_;      // restored, removed once this run's save is done
};

} // namespace skribel
