// Fuzzes ParseDecimalText. The first character of the input becomes DecimalSeparator, the rest is the
// text. Properties: the same text always gives the same bits (no floating-point flag of an earlier
// call leaks in); a failure quotes the whole text exactly; blanks around the text change nothing and
// a leading "-" flips the sign bit; and a plain text (digits with at most one "." or "," separator, at
// most 19 significant digits and 27 fraction digits, whose value is one correctly rounded division of
// exact numbers) gives the bits that the C library's strtold gives (in the C locale, which a fuzz target
// never leaves); an ASCII text given as its bytes reads as its units do.

#include "fuzz/FuzzCheck.h"
#include "plot/NumberText.h"
#include "text/Failure.h"
#include "text/Windows1251.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace skribel::fuzz {
namespace {

// The value of text, or null after checking that the failure quotes the text exactly.
std::optional<Extended> decimalOf(std::u16string_view text) {
    try {
        return ParseDecimalText(text);
    } catch (const Failure& failure) {
        check(failure.message() == u"'" + std::u16string(text) + u"' is not a valid floating point value",
              "the decimal failure quotes the text", text);
        return std::nullopt;
    }
}

// Both failed, or both converted to the same bits.
bool sameOutcome(std::optional<Extended> a, std::optional<Extended> b) {
    return a.has_value() == b.has_value() && (!a || bitsOf(*a) == bitsOf(*b));
}

// The code-page byte that decimal text compares for c.
unsigned char byteOf(char16_t c) { return c < 0x80 ? static_cast<unsigned char>(c) : unicodeToWindows1251(c); }

// text in the C library's syntax ("." as separator), when it is a plain text whose value the number
// text rules form without any rounding but the last one; otherwise null.
std::optional<std::string> exactlyRoundedForm(std::u16string_view text) {
    if (DecimalSeparator != u'.' && DecimalSeparator != u',') return std::nullopt;
    std::string form;
    int significantDigits = 0, fractionDigits = 0, digits = 0;
    bool inFraction = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'-' && i == 0) {
            form += '-';
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            if (significantDigits > 0 || c != u'0') ++significantDigits;
            if (inFraction) ++fractionDigits;
            form += static_cast<char>(c);
        } else if (c == DecimalSeparator && !inFraction) {
            inFraction = true;
            form += '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || significantDigits > 19 || fractionDigits > 27) return std::nullopt;
    return form;
}

void checkDecimalText(std::u16string_view text) {
    const std::optional<Extended> value = decimalOf(text);
    check(sameOutcome(decimalOf(text), value), "a second conversion gives the same bits", text);
    // A separator that is itself a blank would be taken after a sign, so the rule needs another one.
    if ((DecimalSeparator & 0xFF) != u' ') {
        check(sameOutcome(decimalOf(u"  " + std::u16string(text) + u" "), value),
              "blanks around the text change nothing", text);
    }
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        const std::string bytes(text.begin(), text.end());
        std::optional<Extended> fromBytes;
        try {
            fromBytes = ParseDecimalText(std::string_view(bytes));
        } catch (const Failure& failure) {
            check(failure.message() == u"'" + std::u16string(text) + u"' is not a valid floating point value",
                  "the failure of the bytes quotes the text", text);
        }
        check(sameOutcome(fromBytes, value), "an ASCII text reads the same as its bytes", text);
    }
    if (const std::optional<std::string> form = exactlyRoundedForm(text)) {
        check(value && bitsOf(*value) == bitsOf(std::strtold(form->c_str(), nullptr)), "a plain text is rounded once",
              text);
    }
    if (!value || text.empty()) return;
    const unsigned char lead = byteOf(text.front());
    if (lead != ' ' && lead != '+' && lead != '-') {
        check(sameOutcome(decimalOf(u"-" + std::u16string(text)), -*value), "a leading minus flips the sign", text);
    }
}

} // namespace
} // namespace skribel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string input = skribel::fuzz::textOf(data, size);
    if (input.empty()) return 0;
    skribel::DecimalSeparator = input.front();
    skribel::fuzz::checkDecimalText(std::u16string_view(input).substr(1));
    return 0;
}
