#include "plot/NumberText.h"

#include "plot/Failure.h"
#include "store/Windows1251.h"

#include <array>
#include <cstdint>
#include <cmath>
#include <vector>

namespace skribel {

char16_t DecimalSeparator = u'.';

char16_t decimalSeparatorFor(std::u16string_view localeSymbol) {
    return localeSymbol.size() == 1 ? localeSymbol.front() : u'.';
}

namespace {

[[noreturn]] void failInteger(std::u16string_view text) {
    throw Failure(u"''" + std::u16string(text) + u"'' is not a valid integer value");
}

[[noreturn]] void failDecimal(std::u16string_view text) {
    throw Failure(u"'" + std::u16string(text) + u"' is not a valid floating point value");
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// 10^n rounded once to the nearest long double, ties to even, for 0 <= n <= kMaxPower. Worked out
// from the exact integer 5^n (10^n = 5^n * 2^n), so that every entry carries one rounding only.
constexpr int kMaxPower = 4932; // 10^4933 is beyond the extended range

std::vector<long double> buildPowersOfTen() {
    std::vector<long double> powers(kMaxPower + 1);
    std::vector<std::uint32_t> five{1}; // 5^n, little-endian 32-bit limbs
    for (int n = 0; n <= kMaxPower; ++n) {
        if (n > 0) {
            std::uint64_t carry = 0;
            for (auto& limb : five) {
                const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
                limb = static_cast<std::uint32_t>(product);
                carry = product >> 32;
            }
            if (carry != 0) five.push_back(static_cast<std::uint32_t>(carry));
        }
        // The top 64 bits of 5^n, and whether what lies below them is above, at or below one half.
        const int bits = static_cast<int>(five.size()) * 32 - __builtin_clz(five.back());
        const int shift = bits > 64 ? bits - 64 : 0;
        auto bitAt = [&](int i) { return (five[static_cast<size_t>(i / 32)] >> (i % 32)) & 1u; };
        std::uint64_t top = 0;
        for (int i = bits - 1; i >= shift; --i) top = (top << 1) | bitAt(i);
        bool roundUp = false;
        if (shift > 0 && bitAt(shift - 1)) {
            bool belowHalfIsZero = true;
            for (int i = shift - 2; i >= 0 && belowHalfIsZero; --i) belowHalfIsZero = bitAt(i) == 0;
            roundUp = !belowHalfIsZero || (top & 1u);
        }
        long double value = static_cast<long double>(top);
        if (roundUp) value += 1.0L; // exact: top < 2^64 and the sum carries into a 65th bit cleanly
        powers[static_cast<size_t>(n)] = std::ldexp(value, shift + n);
    }
    return powers;
}

const std::vector<long double>& powersOfTen() {
    static const std::vector<long double> powers = buildPowersOfTen();
    return powers;
}

// The text's characters as bytes of the 8-bit code page, where decimal text is compared. No
// character outside ASCII counts as a blank, a digit, a sign or the exponent letter, except through
// the code page's look-alikes (the minus sign U+2212 reads as "-"); the separator is matched by the
// low 8 bits of its code.
unsigned char byteOf(char16_t c) { return c < 0x80 ? static_cast<unsigned char>(c) : unicodeToWindows1251(c); }

} // namespace

std::int32_t ParseIntegerText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) failInteger(text);

    std::uint32_t value = 0;
    size_t digitsFrom;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X' ||
        (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))) {
        digitsFrom = i + (text[i] == u'0' ? 2 : 1);
        if (digitsFrom == text.size()) failInteger(text);
        for (size_t k = digitsFrom; k < text.size(); ++k) {
            const int digit = hexDigit(text[k]);
            if (digit < 0 || value > 0x0FFFFFFFu) failInteger(text);
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        if (negative) value = 0u - value;
        return static_cast<std::int32_t>(value);
    }
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9' || value > 214748364u) failInteger(text);
        value = value * 10 + static_cast<std::uint32_t>(text[k] - u'0');
    }
    const std::int64_t signedValue = negative ? -std::int64_t{value} : std::int64_t{value};
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) failInteger(text);
    return static_cast<std::int32_t>(signedValue);
}

long double ParseDecimalText(std::u16string_view text) {
    const unsigned char separator = static_cast<unsigned char>(DecimalSeparator & 0xFF);
    const size_t n = text.size();
    size_t i = 0;
    auto at = [&](size_t k) { return byteOf(text[k]); };

    while (i < n && at(i) == ' ') ++i;
    bool negative = false;
    if (i < n && (at(i) == '+' || at(i) == '-')) negative = at(i++) == '-';

    // While M stays below 2^64 it is accumulated as an integer: each step value * 10 + digit is exact
    // there in extended precision as well, so the value is the same, and the loop does not carry an
    // extended value through memory for every digit. Beyond that it goes on in extended precision.
    constexpr std::uint64_t kExactLimit = UINT64_MAX / 10; // below it, value * 10 + 9 < 2^64
    std::uint64_t exactMantissa = 0;
    bool extended = false;
    long double mantissa = 0.0L;
    int digits = 0;
    bool sawSeparator = false;
    int fractionDigits = 0;
    for (; i < n; ++i) {
        const unsigned char c = at(i);
        if (isDigit(c)) {
            const unsigned digit = c - '0';
            if (!extended && exactMantissa < kExactLimit) {
                exactMantissa = exactMantissa * 10 + digit;
            } else {
                if (!extended) mantissa = static_cast<long double>(exactMantissa);
                extended = true;
                mantissa = mantissa * 10.0L + static_cast<long double>(digit);
            }
            ++digits;
            if (sawSeparator) ++fractionDigits;
        } else if (c == separator && !sawSeparator) {
            sawSeparator = true;
        } else {
            break;
        }
    }
    if (digits == 0 && !sawSeparator) failDecimal(text);
    if (!extended) mantissa = static_cast<long double>(exactMantissa);

    int exponent = 0;
    if (i < n && (at(i) == 'E' || at(i) == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (at(i) == '+' || at(i) == '-')) negativeExponent = at(i++) == '-';
        while (i < n && isDigit(at(i)) && exponent < 500) exponent = exponent * 10 + (at(i++) - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && at(i) == ' ') ++i;
    if (i != n) failDecimal(text);

    // Overflow, in the mantissa or in the scaling, shows as an infinite value under the default
    // rounding; no invalid operation can arise (the powers are finite and non-zero). So the result
    // alone tells the failure, which spares reading and clearing the floating-point flags: those
    // calls cost more than the conversion, and a list of a million lines makes two million of them.
    long double value = mantissa;
    const long power = static_cast<long>(exponent) - fractionDigits;
    if (value != 0.0L) {
        const auto& powers = powersOfTen();
        if (power > kMaxPower) {
            value = HUGE_VALL; // a non-zero M times a power beyond the range
        } else if (power >= 0) {
            value *= powers[static_cast<size_t>(power)];
        } else if (-power <= kMaxPower) {
            value /= powers[static_cast<size_t>(-power)];
        } else {
            // 10^-power itself is beyond the range: divide in two steps; the result is subnormal or 0.
            value /= powers[kMaxPower];
            value /= powers[static_cast<size_t>(std::min<long>(-power - kMaxPower, kMaxPower))];
        }
    }
    if (std::isinf(value)) failDecimal(text);
    return negative ? -value : value;
}

} // namespace skribel
