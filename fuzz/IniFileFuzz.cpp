// Fuzzes "settings.ini" with random bytes as the file, read through the store's INI storage.
// Properties: the copy written and parsed again is the same copy; every stored key reads back as its
// value, and ReadInteger and ReadBoolean either return or raise Failure (an integer failure quoting
// the value); a change of one value leaves the rest of the copy as it was, writes the file with the
// encoding's mark, and the file then parses to the copy wherever the encoding holds its text.

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryDisk.h"
#include "store/IniFile.h"
#include "store/IniFileStorage.h"
#include "store/TextCodec.h"
#include "text/Failure.h"

namespace skribel::fuzz {
namespace {

// The reads of one key of the copy, whose value is what find gives: null when a later section of the
// same name, where lookups go, lacks the key.
void checkReads(IniFileStorage& storage, const std::u16string& section, const std::u16string& key,
                const std::u16string* found) {
    check(storage.ValueStored(section, key) == (found != nullptr), "a key is stored where find finds it", key);
    if (found == nullptr) return;
    const std::u16string& value = *found;
    check(storage.ReadString(section, key, u"(default)") == value, "a key reads as its value", key);
    try {
        const std::int32_t number = storage.ReadInteger(section, key, 7);
        check(!value.empty() || number == 0, "an empty value reads as the integer 0", key);
    } catch (const Failure& failure) {
        check(failure.message() == u"''" + value + u"'' is not a valid integer value",
              "an integer failure quotes the value", value);
    }
    try {
        const bool state = storage.ReadBoolean(section, key, true);
        check(!value.empty() || !state, "an empty value reads as unchecked", key);
    } catch (const Failure&) {
        // Raising is one of the two allowed outcomes; anything but Failure escapes and aborts.
    }
}

void checkIniFile(std::string_view bytes) {
    MemoryDisk disk;
    IniFileStorage storage("/program/", disk);
    disk.files[storage.fullPath()] = std::string(bytes);
    storage.Reload();
    const IniFile copy = storage.copy();
    const std::u16string written = copy.write();
    check(IniFile::parse(written).sections() == copy.sections(), "a copy written and parsed again is the same copy",
          written);

    int budget = 16; // keys read per input, so that a file of many keys stays quick
    for (const IniSection& section : copy.sections()) {
        for (const IniLine& line : section.lines) {
            if (!line.key || budget-- <= 0) continue;
            checkReads(storage, section.name, *line.key, copy.find(section.name, *line.key));
        }
    }

    storage.WriteString(u"Form1", u"leCX_Text", u"500");
    IniFile changed = copy;
    changed.setValue(u"Form1", u"leCX_Text", u"500");
    check(storage.copy().sections() == changed.sections(), "a change leaves the rest of the copy as it was", written);

    const TextEncoding encoding = storage.encoding().value_or(TextEncoding::Ansi);
    const std::string& file = disk.files[storage.fullPath()];
    check(file.starts_with(markOf(encoding)), "the file is written with its encoding's mark", written);
    const std::u16string text = changed.write();
    if (decodeText(encodeText(text, encoding), encoding) == text) {
        check(IniFile::parse(decodeText(withoutMark(file, encoding), encoding)).sections() == changed.sections(),
              "the file written parses to the copy", text);
    }
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skribel::fuzz::checkIniFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
