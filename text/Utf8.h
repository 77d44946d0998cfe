#pragma once
// UTF-8 <-> UTF-16 for file names, messages and marked text files.

#include <cstddef>
#include <string>
#include <string_view>

namespace skribel {

// The length of the UTF-8 sequence at the start of bytes (not empty), with its code point in c; 0
// when none starts there (a stray or cut-off byte, an overlong form, beyond U+10FFFF). Surrogate codes
// are a sequence only with surrogateCodes, as the list box's generalised UTF-8 writes them.
std::size_t utf8SequenceLength(std::string_view bytes, char32_t& c, bool surrogateCodes = false);

// Appends code point c (at most U+10FFFF) as one UTF-16 unit or a surrogate pair.
void appendUtf16(std::u16string& out, char32_t c);

// Appends the UTF-8 form of code point c (at most U+10FFFF); a surrogate's code takes the three-byte
// form of its own value, which only the list box's bytes use.
void appendUtf8(std::string& out, char32_t c);

// Encodes UTF-16 as UTF-8. A lone surrogate becomes U+FFFD, so the result is always valid UTF-8.
std::string encodeUtf8(std::u16string_view text);

// Decodes UTF-8 leniently: every valid sequence becomes its character, and every byte that does not
// start a valid sequence (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut-off
// end) is taken alone through windows-1251, so digits, signs and semicolons around it survive.
std::u16string decodeUtf8Lenient(std::string_view bytes);

} // namespace skribel
