#include "store/RecoveryCopyRun.h"

#include "store/FileError.h"
#include "store/FileSystem.h"
#include "store/StateFolder.h"

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace skribel {

namespace {

constexpr std::string_view kCopyEnd = ".list";
// What earlier versions renamed a copy made from another list file to, instead of offering it.
constexpr std::string_view kSetAsideEnd = ".list.other-list";
constexpr std::string_view kLockEnd = ".lock";
// A temporary of a first-format copy names no run; its writer renamed it within moments.
constexpr auto kFirstFormatTemporaryAge = std::chrono::minutes(1);

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The lock that stands for the run of a copy named copyName ("….list" or "….list.other-list").
std::string lockNameOf(std::string_view copyName) {
    copyName.remove_suffix(copyName.ends_with(kSetAsideEnd) ? kSetAsideEnd.size() : kCopyEnd.size());
    return std::string(copyName) + std::string(kLockEnd);
}

bool namesARun(std::string_view copyName) {
    // "recovery-" and sixteen digits, then "-" and the run, or the end of a first-format name.
    constexpr std::size_t kHashEnd = 9 + 16;
    return copyName.size() > kHashEnd && copyName[kHashEnd] == '-';
}

bool olderThan(const std::string& path, std::chrono::seconds age) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime) > age;
}

std::int64_t changedAtMs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
}

// Renames a copy out of the way of every start, keeping it; its new path.
std::string setAside(const std::string& path, std::string_view ending) {
    const std::string aside = path + std::string(ending);
    return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : path;
}

} // namespace

RecoveryCopyRun::RecoveryCopyRun(std::string programFolder, std::string stateFolder, ListSource source)
    : programFolder_(std::move(programFolder)), stateFolder_(std::move(stateFolder)), run_(freshRunName()),
      copy_(programFolder_, stateFolder_, run_, source),
      journal_(std::make_shared<RecoveryJournal>(copy_.path(), programFolder_, source)) {
    // The state folder is made by the first copy, not by every start (a portable run leaves none).
    struct stat st {};
    if (!stateFolder_.empty() && ::stat(stateFolder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) takeLock();
}

void RecoveryCopyRun::takeLock() {
    if (!lock_ && !stateFolder_.empty() && makeFolderPath(stateFolder_)) {
        lock_ = StateFolderLock::take(stateFolder_ + copyNamePrefix(programFolder_) + "-" + run_ + std::string(kLockEnd));
    }
}

KeepOutcome RecoveryCopyRun::keep(std::u16string_view text) {
    takeLock();
    return copy_.keep(text);
}

const std::shared_ptr<RecoveryJournal>& RecoveryCopyRun::journal() {
    takeLock();
    return journal_;
}

RecoveryCopyRun::RecoveryCopyRun(std::string programFolder, ListSource source)
    : RecoveryCopyRun(std::move(programFolder), userStateFolder(), source) {}

StartFindings RecoveryCopyRun::lookAtStart(const ListSource& listNow) {
    StartFindings found;
    if (stateFolder_.empty()) return found;
    if (!isPrivateFolder(stateFolder_)) {
        found.notPrivate = errno == EPERM;
        return found;
    }
    try {
        const std::vector<std::string> names = namesIn(stateFolder_);
        const std::set<std::string> present(names.begin(), names.end());
        const std::string prefix = copyNamePrefix(programFolder_);
        const std::string ownLock = lock_ ? lock_->path().substr(stateFolder_.size()) : std::string();
        const std::string ownCopy = copy_.path().substr(stateFolder_.size());

        for (const std::string& name : names) {
            const std::string path = stateFolder_ + name;
            if (name.starts_with(".recovery-")) {
                // A temporary of a copy: ".<copy name>.XXXXXX".
                const std::string copyName = name.substr(1, name.rfind('.') - 1);
                if (!copyName.ends_with(kCopyEnd)) continue;
                const bool gone = namesARun(copyName) ? !StateFolderLock::isHeld(stateFolder_ + lockNameOf(copyName))
                                                      : olderThan(path, kFirstFormatTemporaryAge);
                if (gone) ::unlink(path.c_str());
            } else if (name.starts_with(prefix) && name.ends_with(kLockEnd) && name != ownLock) {
                if (StateFolderLock::isHeld(path)) ++found.otherRuns;
            }
        }
        for (const std::string& name : names) {
            if (!name.starts_with("recovery-") || name == ownLock) continue;
            // A lock whose run is gone and left no copy: taking it removes it.
            if (name.ends_with(kLockEnd) && !present.contains(name.substr(0, name.size() - kLockEnd.size()) +
                                                              std::string(kCopyEnd))) {
                StateFolderLock::take(stateFolder_ + name);
            }
        }

        for (const std::string& name : names) {
            if (!name.starts_with(prefix) || !(name.ends_with(kCopyEnd) || name.ends_with(kSetAsideEnd)) ||
                name == ownCopy) {
                continue;
            }
            const std::string path = stateFolder_ + name;
            const std::string lockPath = stateFolder_ + lockNameOf(name);
            std::optional<StateFolderLock> claim = StateFolderLock::take(lockPath);
            if (!claim) {
                const int whyNot = errno;
                if (StateFolderLock::isHeld(lockPath)) continue; // its run lives, or another start has it
                found.lockless.emplace_back(lockPath, osErrorText(whyNot));
            }
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) continue;
            if (!S_ISDIR(st.st_mode) && !isOwnRegularFile(st)) {
                found.foreign.push_back(path); // planted, or a link to somewhere else: not read
                continue;
            }
            if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > largestCopyBytes(programFolder_)) {
                found.tooLarge.push_back(setAside(path, ".too-large"));
                continue;
            }
            std::optional<CopyContent> content;
            try {
                content = readRecoveryCopyBytes(FileSystem::real().readAll(path), programFolder_, changedAtMs(st));
            } catch (const FileError& failure) {
                found.unreadable.emplace_back(path, failure.reason());
                continue;
            } catch (const std::bad_alloc&) {
                found.tooLarge.push_back(setAside(path, ".too-large"));
                continue;
            }
            if (!content) continue; // another folder's, under a name that this one's shares
            const bool fromEarlierList =
                name.ends_with(kSetAsideEnd) || (content->source && *content->source != listNow);
            found.offers.push_back(LeftCopy{path, std::move(*content), std::move(claim), fromEarlierList});
        }
    } catch (const std::exception&) {
        // What the state folder holds never ends a start: what was found so far is offered.
    }
    std::stable_sort(found.offers.begin(), found.offers.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.content.madeAtMs > b.content.madeAtMs; });
    return found;
}

KeepOutcome RecoveryCopyRun::keepForNextStart(std::u16string_view text, const ListSource& source) const {
    if (stateFolder_.empty()) return {};
    const std::string run = freshRunName();
    // Held while it is written, so that no start takes its temporary for a gone run's; then let go.
    const std::optional<StateFolderLock> writing =
        StateFolderLock::take(stateFolder_ + copyNamePrefix(programFolder_) + "-" + run + std::string(kLockEnd));
    return RecoveryCopy(programFolder_, stateFolder_, run, source).keep(text);
}

} // namespace skribel
