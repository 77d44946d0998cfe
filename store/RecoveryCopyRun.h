#pragma once
// One run's part of the state folder: its lock, held for as long as the run lives, its own copy, and
// at the start the copies that runs which are gone left for the same program folder. A copy is read
// only by the run that wrote it or, once that run is gone, by the one start that claims it first.

#include "store/RecoveryCopy.h"
#include "store/RecoveryJournal.h"
#include "store/StateFolderLock.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skribel {

// A copy that a gone run left, claimed by this run until it is removed or let go.
struct LeftCopy {
    std::string path;
    CopyContent content;
    std::optional<StateFolderLock> claim; // nothing when its lock could not be taken (see lockless)
    bool fromEarlierList = false;         // made from another list file than the one there now
    void remove() const { ::skribel::RecoveryCopy::removeFile(path); }
};

// What the start found in the state folder beside the copies to offer.
struct StartFindings {
    std::vector<LeftCopy> offers;      // newest first
    std::vector<std::string> tooLarge; // copies longer than any list, renamed to these paths
    std::vector<std::pair<std::string, std::u16string>> unreadable; // left as they are, with the reason
    std::vector<std::string> foreign;  // copies that are not the user's own files, left unread
    std::vector<std::pair<std::string, std::u16string>> lockless; // locks that cannot be taken, and why;
                                                                  // their copies are offered all the same
    bool notPrivate = false;           // the state folder is not the user's own: nothing in it was read
    std::size_t otherRuns = 0;         // live runs on the same program folder
};

class RecoveryCopyRun {
public:
    // Takes this run's lock in stateFolder ("" for none, see RecoveryCopy) where that folder stands,
    // else with the first copy; source: what the list was loaded from.
    RecoveryCopyRun(std::string programFolder, std::string stateFolder, ListSource source);
    RecoveryCopyRun(std::string programFolder, ListSource source);

    // At the start: removes the temporaries and locks that gone runs left, and claims their copies
    // of this folder's list, also those that earlier versions set aside as made from another list
    // file. listNow: what the list file is now, to tell which copies were made from an earlier one.
    // A copy longer than any list is set aside unread. Only a private state folder and the user's own
    // files in it are read. Never throws.
    StartFindings lookAtStart(const ListSource& listNow);

    // Keeps text as a copy that no live run holds, so that the next start offers it: what this run
    // replaces of another run's save. source: the list file it stands beside.
    KeepOutcome keepForNextStart(std::u16string_view text, const ListSource& source) const;

    // This run's copy of text (see RecoveryCopy::keep), its lock taken first where the state folder
    // could not be used before.
    KeepOutcome keep(std::u16string_view text);
    const RecoveryCopy& copy() const { return copy_; }
    // This run's journal at the copy's place (see RecoveryJournal.h), its lock taken first as keep() does.
    const std::shared_ptr<RecoveryJournal>& journal();

private:
    void takeLock();

    std::string programFolder_;
    std::string stateFolder_;
    std::string run_;
    RecoveryCopy copy_;
    std::shared_ptr<RecoveryJournal> journal_;
    std::optional<StateFolderLock> lock_;
};

} // namespace skribel
