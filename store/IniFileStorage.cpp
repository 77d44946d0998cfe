/*
 * Keeps an in-memory copy of one settings file in step with the disk. Every lookup reloads the
 * file before searching the copy, and every write reloads, changes the copy, then saves the whole
 * text. Reload sets the read-only flag, fixes the encoding at the first reading that finds the
 * file, and records whether the copy stands for the file; Flush writes only while that holds and
 * the flag is clear. Typed reads and writes all pass through the string path.
 */
#include "store/IniFileStorage.h"

#include "plot/NumberText.h"
#include "text/Failure.h"
#include "text/TextCase.h"

#include <array>
#include <cerrno>

namespace skribel {

namespace {

// The first word of each list is what WriteBoolean writes; reads accept all three, in any case.
constexpr std::array<std::u16string_view, 3> kTrueWords = {u"TRUE", u"YES", u"Y"};
constexpr std::array<std::u16string_view, 3> kFalseWords = {u"FALSE", u"NO", u"N"};

bool isOneOf(std::u16string_view text, const std::array<std::u16string_view, 3>& words) {
    for (const std::u16string_view word : words) {
        if (equalIgnoringCase(text, word)) return true;
    }
    return false;
}

} // namespace

// folder is joined to FileName as it stands, so "/opt/app/" gives "/opt/app/settings.ini".
IniFileStorage::IniFileStorage(std::string folder, const FileSystem& disk)
    : path_(std::move(folder) + std::string(FileName)), disk_(disk) {}

IniFileStorage IniFileStorage::atPath(std::string path, const FileSystem& disk) {
    IniFileStorage storage({}, disk);
    storage.path_ = std::move(path);
    return storage;
}

void IniFileStorage::Reload() {
    const FileRead read = readFile(disk_, path_, SizeBound);
    // The read-only attribute is a regular file's; a loop of links, whose bits are unknown, is no such file.
    readOnly_ = read.found() && read.status.regular && !read.status.ownerWritable;
    // A missing file counts as a faithful empty copy, so a later write creates the file.
    if (!read.found()) {
        copy_ = IniFile();
        copyStandsForFile_ = true;
        return;
    }
    // An oversized file brings no failure of its own, so EFBIG supplies the system's text; copy_
    // keeps its earlier contents.
    if (read.failure || read.beyondBound) {
        copyStandsForFile_ = false;
        throw read.failure.value_or(Failure(fileFailureText(u"Cannot open file", path_, osErrorText(EFBIG))));
    }
    const std::string& bytes = *read.bytes;
    // Only the first reading that finds the file sets the encoding; a later change of mark is
    // decoded by the first one.
    if (!encoding_) encoding_ = encodingByMark(bytes);
    copy_ = IniFile::parse(decodeText(withoutMark(bytes, *encoding_), *encoding_));
    copyStandsForFile_ = true;
}

void IniFileStorage::Flush() {
    if (readOnly_ || !copyStandsForFile_) return;
    const TextEncoding encoding = encoding_.value_or(TextEncoding::Ansi);
    std::string bytes(markOf(encoding));
    bytes += encodeText(copy_.write(), encoding);
    try {
        disk_.replaceAtomically(path_, bytes);
    } catch (const FileError&) {
        // Dropped by design: the copy stays, and the next change starts again from the disk.
    }
}

const std::u16string* IniFileStorage::lookUp(std::u16string_view section, std::u16string_view key) {
    Reload();
    return copy_.find(section, key);
}

bool IniFileStorage::ValueStored(std::u16string_view section, std::u16string_view key) {
    return lookUp(section, key) != nullptr;
}

std::u16string IniFileStorage::ReadString(std::u16string_view section, std::u16string_view key,
                                          std::u16string_view defaultText) {
    const std::u16string* value = lookUp(section, key);
    return std::u16string(value != nullptr ? std::u16string_view(*value) : defaultText);
}

std::int32_t IniFileStorage::ReadInteger(std::u16string_view section, std::u16string_view key,
                                         std::int32_t defaultValue) {
    const std::u16string* value = lookUp(section, key);
    if (value == nullptr) return defaultValue;
    // An empty value, as in "x=", reads 0 rather than defaultValue or a parse failure.
    return value->empty() ? 0 : ParseIntegerText(*value);
}

bool IniFileStorage::ReadBoolean(std::u16string_view section, std::u16string_view key, bool defaultValue) {
    const std::u16string* value = lookUp(section, key);
    if (value == nullptr) return defaultValue;
    if (isOneOf(*value, kTrueWords)) return true;
    // Words come before numbers: "Y" gives true, "0" false, "2" true.
    if (isOneOf(*value, kFalseWords) || value->empty()) return false;
    return ParseIntegerText(*value) != 0;
}

void IniFileStorage::WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view text) {
    // The flag from the previous reading decides, so this Reload never clears it first.
    if (readOnly_) return;
    Reload();
    copy_.setValue(section, key, text);
    Flush();
}

void IniFileStorage::WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value) {
    WriteString(section, key, integerText(value));
}

void IniFileStorage::WriteBoolean(std::u16string_view section, std::u16string_view key, bool value) {
    WriteString(section, key, value ? kTrueWords.front() : kFalseWords.front());
}

} // namespace skribel
