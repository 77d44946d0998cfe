#pragma once
// The encodings of the two store files: chosen by a byte-order mark when reading, written with the
// mark of the encoding (windows-1251 has none).

#include <string>
#include <string_view>

namespace skribel {

enum class TextEncoding { Ansi, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encoding that the first bytes announce: FF FE, FE FF, EF BB BF, else the 8-bit code page.
TextEncoding encodingByMark(std::string_view bytes);

// The mark of an encoding: empty for the 8-bit code page.
std::string_view markOf(TextEncoding encoding);

// bytes without their mark skipped: the mark is skipped when they begin with it.
std::string_view withoutMark(std::string_view bytes, TextEncoding encoding);

// Decodes bytes that carry no mark. UTF-16 drops an odd last byte and keeps unpaired surrogates as
// they are; UTF-8 is decoded leniently (see decodeUtf8Lenient).
std::u16string decodeText(std::string_view bytes, TextEncoding encoding);

// Encodes text without a mark. The 8-bit code page writes look-alikes or "?" for what it lacks.
std::string encodeText(std::u16string_view text, TextEncoding encoding);

} // namespace skribel
