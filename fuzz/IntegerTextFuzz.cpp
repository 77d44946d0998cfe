// Fuzzes ParseIntegerText. Properties: the same text always gives the same result; a failure quotes
// the whole text exactly; a value that converts comes back from its own decimal and hexadecimal
// digits; a leading blank changes nothing and a leading "-" negates modulo 2^32.

#include "fuzz/FuzzCheck.h"
#include "plot/NumberText.h"
#include "text/Failure.h"

#include <cinttypes>
#include <cstdio>
#include <optional>

namespace skribel::fuzz {
namespace {

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The value of text, or null after checking that the failure quotes the text exactly.
std::optional<std::int32_t> integerOf(std::u16string_view text) {
    try {
        return ParseIntegerText(text);
    } catch (const Failure& failure) {
        check(failure.message() == u"''" + std::u16string(text) + u"'' is not a valid integer value",
              "the integer failure quotes the text", text);
        return std::nullopt;
    }
}

std::u16string hexTextOf(std::int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "$%08" PRIX32, static_cast<std::uint32_t>(value));
    return ascii(digits);
}

void checkIntegerText(std::u16string_view text) {
    const std::optional<std::int32_t> value = integerOf(text);
    check(integerOf(text) == value, "a second conversion gives the same result", text);
    check(integerOf(u" " + std::u16string(text)) == value, "a leading blank changes nothing", text);
    if (!value) return;

    check(integerOf(ascii(std::to_string(*value))) == value, "the decimal digits of the value give it back", text);
    check(integerOf(hexTextOf(*value)) == value, "the hexadecimal digits of the value give it back", text);
    if (text.front() != u' ' && text.front() != u'+' && text.front() != u'-') {
        const auto negated = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(*value));
        check(integerOf(u"-" + std::u16string(text)) == negated, "a leading minus negates modulo 2^32", text);
    }
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    skribel::fuzz::checkIntegerText(skribel::fuzz::textOf(data, size));
    return 0;
}
