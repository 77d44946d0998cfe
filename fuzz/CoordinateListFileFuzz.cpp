// Fuzzes the decoding of "koord.txt" with random bytes as the file. Properties: the text never holds
// a CR and is never longer than the file; for a text whose characters windows-1251 has, decode ->
// encode -> decode gives the same text (a text whose code-page bytes would look like a byte-order
// mark included), and in every case encoding is stable after one round; and a load through the
// file's own class either returns that text, within its capacity, or fails with "Text exceeds memo
// capacity" exactly when the text is longer, after which the save writes the encoded text.

#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryDisk.h"
#include "store/CoordinateListFile.h"
#include "text/Failure.h"
#include "text/Windows1251.h"

#include <algorithm>

namespace skribel::fuzz {
namespace {

bool windows1251HasAll(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char16_t c) { return windows1251ToUnicode(unicodeToWindows1251(c)) == c; });
}

void checkRoundTrip(std::string_view bytes) {
    const std::u16string text = decodeCoordinateList(bytes);
    check(text.find(u'\r') == std::u16string::npos, "a decoded text holds no CR", text);
    check(text.size() <= bytes.size(), "a decoded text is no longer than its bytes", text);

    const std::string encoded = encodeCoordinateList(text);
    const std::u16string again = decodeCoordinateList(encoded);
    if (windows1251HasAll(text)) check(again == text, "decode -> encode -> decode gives the same text", text);
    check(encodeCoordinateList(again) == encoded, "encoding is stable after one round", text);
}

// The first byte picks the capacity (0 to 255 units, so that both outcomes are common).
void checkLoadAndSave(std::string_view input) {
    if (input.empty()) return;
    const std::size_t capacity = static_cast<unsigned char>(input.front());
    const std::string_view bytes = input.substr(1);
    MemoryDisk disk;
    disk.files["/program/koord.txt"] = std::string(bytes);
    CoordinateListFile file(disk, capacity);
    const std::u16string expected = decodeCoordinateList(bytes);
    std::u16string loaded;
    try {
        loaded = file.load("/program/");
        check(loaded == expected && loaded.size() <= capacity, "a load within the capacity gives the text", loaded);
    } catch (const Failure& failure) {
        check(failure.message() == u"Text exceeds memo capacity" && expected.size() > capacity,
              "a load fails only beyond the capacity, with the capacity's message", expected);
    }
    file.save(loaded);
    check(disk.files[absolutePath(kCoordinateListFileName)] == encodeCoordinateList(loaded),
          "the save writes the encoded text", loaded);
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    skribel::fuzz::checkRoundTrip(bytes);
    skribel::fuzz::checkLoadAndSave(bytes);
    return 0;
}
