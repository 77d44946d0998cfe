#pragma once
// The INI storage component (the window's JvAppIniFileStorage1): "settings.ini" in the program's
// folder, its in-memory copy, and the typed reads and writes of one value. The file is read again
// before every lookup and every change and written after every change; a failure to read it is
// raised as Failure, a failure to write it is dropped.

#include "store/FileSystem.h"
#include "store/IniFile.h"
#include "store/TextCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skribel {

class IniFileStorage {
public:
    static constexpr std::string_view FileName = "settings.ini";
    // The longest settings file that is read: a window's few settings take a few hundred bytes, and a
    // file a thousand times that is no settings file to parse at every lookup.
    static constexpr std::uint64_t SizeBound = std::uint64_t{1} << 20;

    // The file folder + FileName, where folder ends with "/" (by default the running executable's
    // folder; the current folder plays no part). Reads nothing yet: the first Reload does.
    explicit IniFileStorage(std::string folder = folderOf(executablePath()),
                            const FileSystem& disk = FileSystem::real());

    // The storage of the settings file at path, whatever its name, for tools that are handed one (the
    // batch renderer's --settings). Messages name path as given.
    static IniFileStorage atPath(std::string path, const FileSystem& disk = FileSystem::real());

    const std::string& fullPath() const { return path_; }

    // Reads the file into the copy, judging the read-only flag anew (the owner-write bit is clear).
    // No file, or a folder of that name, empties the copy. The first reading that finds the file
    // fixes the encoding by its mark for the rest of the run. Failure when the file cannot be opened
    // or read: "Cannot open file "<full path>". <os text>", also "... File too large" for a file
    // longer than SizeBound (left unread); the copy is then left as it was.
    void Reload();

    // Writes the copy into the file, with the encoding's mark (windows-1251 without one while no
    // reading has found the file), by the disk layer's save (FileSystem::replaceAtomically), so the
    // file is never left truncated and keeps its links, owner and mode. Does nothing when the read-only flag is set or
    // the latest reading failed (the copy then does not stand for the file). A failure to write is dropped silently.
    void Flush();

    // Whether the section holds a key line with key, after a Reload. Reload's Failure passes through,
    // as it does for every Read* and Write* below.
    bool ValueStored(std::u16string_view section, std::u16string_view key);

    // The key's value, or defaultText when it is not stored.
    std::u16string ReadString(std::u16string_view section, std::u16string_view key, std::u16string_view defaultText);

    // defaultValue when the key is not stored, 0 when its value is empty, else ParseIntegerText of it
    // (whose Failure is raised).
    std::int32_t ReadInteger(std::u16string_view section, std::u16string_view key, std::int32_t defaultValue);

    // defaultValue when the key is not stored; true for TRUE, YES, Y and false for FALSE, NO, N
    // without regard to case; false when empty; else whether ParseIntegerText (which may raise its
    // Failure) gives a number other than 0.
    bool ReadBoolean(std::u16string_view section, std::u16string_view key, bool defaultValue);

    // Nothing when the read-only flag is set; otherwise Reload, then the last key line of that key in
    // the last section of that name becomes key "=" text (appended where there is none), then Flush.
    void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view text);
    // WriteString with the decimal digits of value, led by "-" when negative.
    void WriteInteger(std::u16string_view section, std::u16string_view key, std::int32_t value);
    // WriteString with "TRUE" or "FALSE".
    void WriteBoolean(std::u16string_view section, std::u16string_view key, bool value);

    // The component's last act (FlushOnDestroy): Flush without reading first.
    void dispose() { Flush(); }

    bool readOnly() const { return readOnly_; }
    // The encoding the first reading that found the file fixed, or none yet.
    std::optional<TextEncoding> encoding() const { return encoding_; }
    const IniFile& copy() const { return copy_; }

private:
    // The value of the key after a Reload, or null.
    const std::u16string* lookUp(std::u16string_view section, std::u16string_view key);

    std::string path_;
    const FileSystem& disk_;
    IniFile copy_;
    std::optional<TextEncoding> encoding_;
    bool readOnly_ = false;
    // False until a reading succeeds and after one fails: writing the copy then would put an old or
    // empty copy in place of a file that could not be read.
    bool copyStandsForFile_ = false;
};

} // namespace skribel
