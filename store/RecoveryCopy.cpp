#include "store/RecoveryCopy.h"

#include "store/FileSystem.h"
#include "store/FileWriting.h"
#include "store/StateFolder.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace skribel {

namespace {

// FNV-1a: a short stable name for a folder path of any length and bytes.
std::string nameFor(std::string_view programFolder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : programFolder) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "recovery-%016llx.list", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

RecoveryCopy::RecoveryCopy(std::string programFolder, std::string stateFolder)
    : programFolder_(std::move(programFolder)),
      path_(stateFolder.empty() ? std::string() : stateFolder + nameFor(programFolder_)) {}

RecoveryCopy::RecoveryCopy(std::string programFolder) : RecoveryCopy(std::move(programFolder), userStateFolder()) {}

bool RecoveryCopy::keep(std::u16string_view text) const {
    if (path_.empty() || !makeFolderPath(folderOf(path_))) return false;
    std::string bytes = programFolder_;
    bytes += '\0';
    // The units in memory are already UTF-16 little-endian: one copy, not two bytes a unit.
    static_assert(std::endian::native == std::endian::little);
    const std::size_t header = bytes.size();
    bytes.resize(header + 2 * text.size());
    std::memcpy(bytes.data() + header, text.data(), 2 * text.size());
    try {
        return replaceBeside(path_, bytes, nullptr, 0600, {});
    } catch (const FileError&) {
        return false; // a copy that cannot be kept must not stop the typing
    }
}

std::optional<std::u16string> RecoveryCopy::left() const {
    if (path_.empty() || ::access(path_.c_str(), F_OK) != 0) return std::nullopt;
    std::string bytes;
    try {
        bytes = FileSystem::real().readAll(path_);
    } catch (const FileError&) {
        return std::nullopt;
    }
    const std::string_view header(programFolder_.c_str(), programFolder_.size() + 1); // with its NUL
    if (!std::string_view(bytes).starts_with(header)) return std::nullopt;
    std::u16string text;
    text.reserve((bytes.size() - header.size()) / 2);
    for (std::size_t i = header.size(); i + 1 < bytes.size(); i += 2) {
        text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
}

void RecoveryCopy::remove() const {
    if (!path_.empty()) ::unlink(path_.c_str());
}

} // namespace skribel
