#pragma once
// windows-1251, the 8-bit code page that stands in for the system's ANSI code page: both files are
// read in it when they carry no byte-order mark and written in it when they must be.

#include <string>
#include <string_view>

namespace skribel {

// The character of one byte. Byte 0x98 is unassigned in the code page; it decodes to U+0098 (and
// U+0098 encodes back to 0x98), so that no byte of a file is ever lost on the way through.
char16_t windows1251ToUnicode(unsigned char byte);

// The byte for one UTF-16 code unit: the code page's own byte; for a character it lacks, the byte of
// a look-alike (see the table in the .cpp); otherwise '?'. A surrogate gives '?'.
unsigned char unicodeToWindows1251(char16_t c);

std::u16string decodeWindows1251(std::string_view bytes);

// A surrogate pair is one character and gives one '?'.
std::string encodeWindows1251(std::u16string_view text);

} // namespace skribel
