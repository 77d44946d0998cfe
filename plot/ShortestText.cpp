/*
 * Writes a double's shortest decimal text that reads back exactly, through std::to_chars where the
 * library has it, else by printing with more and more digits until strtod returns the same value.
 */
#include "plot/ShortestText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace skribel {

char* shortestText(char* first, char* last, double value, DecimalForm form) {
#if defined(__cpp_lib_to_chars)
    if (form == DecimalForm::shorter) return std::to_chars(first, last, value).ptr;
    const auto result = std::to_chars(
        first, last, value, form == DecimalForm::fixed ? std::chars_format::fixed : std::chars_format::scientific);
    // With a form but no precision, to_chars gives the shortest text in that form.
    return result.ec == std::errc() ? result.ptr : first;
#else
    // The fewest digits after the point with which printf's form reads back (the core runs in the C
    // locale where this is needed).
    char fixed[400] = "", scientific[40] = "";
    auto shortest = [value](char* text, std::size_t size, const char* format, int most) {
        for (int digits = 0; digits <= most; ++digits) {
            std::snprintf(text, size, format, digits, value);
            if (std::strtod(text, nullptr) == value) return;
        }
        // No digit count read back, so this form offers no text.
        text[0] = '\0';
    };
    if (form != DecimalForm::fixed) shortest(scientific, sizeof scientific, "%.*e", 17);
    if (form != DecimalForm::scientific) shortest(fixed, sizeof fixed, "%.*f", 40);
    // Fixed wins ties, as shorter asks. An empty fixed text falls back to scientific: 1e-50
    // printed with 40 digits reads back as 0.
    const bool fixedIsShorter =
        fixed[0] != '\0' && (form == DecimalForm::fixed || std::strlen(fixed) <= std::strlen(scientific));
    const char* const text = fixedIsShorter ? fixed : scientific;
    const std::size_t length = std::strlen(text);
    // Text that does not fit writes nothing and returns first, as the header promises.
    if (length > static_cast<std::size_t>(last - first)) return first;
    std::memcpy(first, text, length);
    return first + length;
#endif
}

} // namespace skribel
