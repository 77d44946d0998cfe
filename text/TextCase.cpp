/*
 * Folds Latin and Cyrillic capitals to small letters one UTF-16 code unit at a time, then compares
 * or searches through that fold; findIgnoringCase tries each start and compares a slice of
 * needle's length with equalIgnoringCase.
 */
#include "text/TextCase.h"

#include <algorithm>

namespace skribel {

char16_t foldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c >= u'\u0410' && c <= u'\u042F') return static_cast<char16_t>(c + 0x20); // А-Я
    // U+0400 to U+040F sit 0x50 below their small letters, so U+0401 becomes U+0451.
    if (c >= u'\u0400' && c <= u'\u040F') return static_cast<char16_t>(c + 0x50); // Ѐ-Џ, with Ё and Ђ
    if (c == u'\u0490') return u'\u0491';                                         // Ґ
    return c;
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

std::size_t findIgnoringCase(std::u16string_view text, std::u16string_view needle, std::size_t from) {
    // The size check stops before needle would run past text's end; an empty needle is found at
    // from when from is at most text's size.
    for (std::size_t at = from; at <= text.size() && needle.size() <= text.size() - at; ++at) {
        if (equalIgnoringCase(text.substr(at, needle.size()), needle)) return at;
    }
    return std::u16string_view::npos;
}

} // namespace skribel
