#pragma once
// Letter case for the names in "settings.ini": sections, keys, state words and the placeholder of the
// storage path are all compared without regard to it.

#include <cstddef>
#include <string_view>

namespace skribel {

// The small letter of c for the Latin letters A-Z and the Cyrillic capitals U+0400-U+042F and Ґ,
// which hold every capital of windows-1251; every other code unit is returned unchanged.
char16_t foldCase(char16_t c);

// Whether a and b hold the same letters, code unit by code unit, after foldCase.
bool equalIgnoringCase(std::u16string_view a, std::u16string_view b);

// The first position at or after from where needle stands in text without regard to case, or npos.
std::size_t findIgnoringCase(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);

} // namespace skribel
