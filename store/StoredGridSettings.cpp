/*
 * Drives a FormStorage over a plain GridSettings form, so restoring and saving take the window's
 * steps. The failure callback stores a message in failure_, which each call clears first and
 * returns.
 */
#include "store/StoredGridSettings.h"

#include "text/Failure.h"

namespace skribel {

RestoredGridSettings restoreGridSettings(const std::string& path, const FileSystem& disk) {
    return KeptGridSettings(path, disk).restore();
}

KeptGridSettings::KeptGridSettings(std::string path, const FileSystem& disk)
    : storage_(IniFileStorage::atPath(std::move(path), disk)),
      formStorage_(form_, storage_, [this](const Failure& failure) { failure_ = failure.message(); }) {}

RestoredGridSettings KeptGridSettings::restore() {
    failure_.reset();
    try {
        // The window's construction reads the file first; when that fails it starts with the layout's values.
        formStorage_.attach();
    } catch (const Failure& failure) {
        // A throw from attach ends the restore before onShow, with values_ as they stood.
        return {values_, failure.message()};
    }
    formStorage_.onShow();
    return {values_, failure_};
}

std::optional<std::u16string> KeptGridSettings::save(const GridSettings& values) {
    values_ = values;
    failure_.reset();
    formStorage_.onCloseGranted();
    return failure_;
}

} // namespace skribel
