#pragma once
// The moments of a save, for tests that end the process at one of them.

#include <functional>

namespace skribel {

// Each moment comes right after the step it names succeeded. A new file beside the old one:
// TemporaryCreated, BytesWritten, BytesSynced, TemporaryClosed, Renamed. An overwrite in place:
// OverwriteNoted (only when the user's state folder takes the note), SpaceReserved, BytesOverwritten,
// LengthSet, OverwriteSynced.
enum class SaveStep {
    TemporaryCreated,
    BytesWritten,
    BytesSynced,
    TemporaryClosed,
    Renamed,
    OverwriteNoted,
    SpaceReserved,
    BytesOverwritten,
    LengthSet,
    OverwriteSynced,
};

// Told of each step of a save right after it succeeded.
using SaveStepHook = std::function<void(SaveStep)>;

} // namespace skribel
