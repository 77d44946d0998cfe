#pragma once
// The window's side of the recovery copy (store/RecoveryCopy.h): while the list has unsaved changes,
// its text is copied a couple of seconds after the typing pauses; at the start a copy that an
// earlier run left is offered once; after the end-of-run save the copy goes.
// It only listens to the list box's textChanged signal, whatever widget the box is built on.

#include "store/RecoveryCopy.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <string>

namespace skribel {

class CoordinateMemo;
class FailurePresenter;

// The question of the start, in Russian, for a copy of lines lines.
QString recoveryQuestion(std::size_t lines);

class ListRecovery final : public QObject {
public:
    static constexpr int kPauseMs = 2000;

    // Made once the list is loaded: its text now is what the list file holds. The presenter asks
    // the question of offer().
    ListRecovery(CoordinateMemo* memo, std::string programFolder, FailurePresenter& presenter, QObject* parent);

    // At the start, with the window shown: when a copy left by an earlier run differs from the list,
    // asks once whether to restore it; on yes its text replaces the box's as one undoable step, on no
    // the copy goes.
    void offer();
    // Writes the copy of the box's text now, or removes the copy when the text is what the file holds.
    void keepNow();
    // The list has reached its file: the copy is no longer needed, unless its question went
    // unanswered.
    void discard();

private:
    CoordinateMemo* memo_;
    RecoveryCopy copy_;
    FailurePresenter& presenter_;
    QTimer pause_;
    bool keepAfterSave_ = false;
};

} // namespace skribel
