#pragma once
// One run's part of the state folder: its lock, held for as long as the run lives, its own copy, and
// at the start the copies that runs which are gone left for the same program folder. A copy is read
// only by the run that wrote it or, once that run is gone, by the one start that claims it first.

#include "store/RecoveryCopy.h"
#include "store/StateFolderLock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skribel {

// A copy that a gone run left, claimed by this run until it is removed or let go.
struct LeftCopy {
    std::string path;
    CopyContent content;
    StateFolderLock claim;
    void remove() const { ::skribel::RecoveryCopy::removeFile(path); }
};

// What the start found in the state folder beside the copies to offer.
struct StartFindings {
    std::vector<LeftCopy> offers;         // newest first, made from the list file as it is now
    std::vector<std::string> tooLarge;    // copies longer than any list, renamed to these paths
    std::vector<std::string> otherSource; // copies made from another list file, renamed to these paths
    std::vector<std::pair<std::string, std::u16string>> unreadable; // left as they are, with the reason
    std::size_t otherRuns = 0;            // live runs on the same program folder
};

class RecoveryCopyRun {
public:
    // Takes this run's lock in stateFolder ("" for none, see RecoveryCopy) where that folder stands,
    // else with the first copy; source: what the list was loaded from.
    RecoveryCopyRun(std::string programFolder, std::string stateFolder, ListSource source);
    RecoveryCopyRun(std::string programFolder, ListSource source);

    // At the start: removes the temporaries and locks that gone runs left, and claims their copies
    // of this folder's list. listNow: what the list file is now; a copy made from another is set
    // aside. A copy longer than any list is set aside unread. Never throws.
    StartFindings lookAtStart(const ListSource& listNow);

    // Keeps text as a copy that no live run holds, so that the next start offers it: what this run
    // replaces of another run's save. source: the list file it stands beside.
    KeepOutcome keepForNextStart(std::u16string_view text, const ListSource& source) const;

    // This run's copy of text (see RecoveryCopy::keep), its lock taken first where the state folder
    // could not be used before.
    KeepOutcome keep(std::u16string_view text);
    const RecoveryCopy& copy() const { return copy_; }

private:
    void takeLock();

    std::string programFolder_;
    std::string stateFolder_;
    std::string run_;
    RecoveryCopy copy_;
    std::optional<StateFolderLock> lock_;
};

} // namespace skribel
