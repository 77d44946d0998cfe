#include "plot/NumberText.h"

#include "text/Failure.h"
#include "text/Windows1251.h"

#include <array>
#include <bit>
#include <cassert>
#include <string>
#include <vector>

namespace skribel {

char16_t DecimalSeparator = u'.';

std::u16string integerText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

char16_t decimalSeparatorFor(std::u16string_view localeSymbol) {
    return localeSymbol.size() == 1 ? localeSymbol.front() : u'.';
}

namespace {

[[noreturn]] void failInteger(std::u16string_view text) {
    throw Failure(u"''" + std::u16string(text) + u"'' is not a valid integer value");
}

// An ASCII text's bytes are its UTF-16 units.
template <typename Char>
std::u16string unitsOf(std::basic_string_view<Char> text) {
    return std::u16string(text.begin(), text.end());
}

template <typename Char>
[[noreturn]] void failDecimal(std::basic_string_view<Char> text) {
    throw Failure(u"'" + unitsOf(text) + u"' is not a valid floating point value");
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Whether "$", "x", "X", "0x" or "0X" starts at text[i], which exists.
bool isHexPrefix(std::u16string_view text, size_t i) {
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') return true;
    return text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X');
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The text's characters as bytes of the 8-bit code page, where decimal text is compared. A character
// outside ASCII counts as whatever the code page turns it into: through its look-alikes the minus
// sign U+2212 and the hyphens U+2010 to U+2012 read as "-", the typographic spaces as a blank and a
// Latin E with a mark as the exponent letter; everything else (Cyrillic letters, the dashes, the
// no-break space, fullwidth digits) becomes a byte that matches nothing but a separator with the
// same low 8 bits.
unsigned char byteOf(char16_t c) { return c < 0x80 ? static_cast<unsigned char>(c) : unicodeToWindows1251(c); }
unsigned char byteOf(char c) {
    assert(static_cast<unsigned char>(c) < 0x80 && "only ASCII text comes as bytes");
    return static_cast<unsigned char>(c);
}

// Up to this many significant digits M is below 2^64 and so exact, and up to this power 10^n is exact
// (5^27 < 2^64): such a text needs neither the rounded table nor a look at the floating-point flags.
constexpr std::int64_t kExactDigits = 19;
constexpr std::int64_t kExactPower = 27;

constexpr std::array<Extended, kExactPower + 1> kExactPowersOfTen = [] {
    std::array<Extended, kExactPower + 1> powers{};
    powers[0] = 1;
    for (size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
    return powers;
}();

// 10^4932 is the largest power of ten in the extended range. Divisors beyond it are kept scaled by
// 2^-kBeyondScale, which keeps every one of them a normal number. From 10^9883 on (> 2^32830) even
// the largest finite M divided by the power is below half the smallest subnormal (2^-16446): zero.
constexpr std::int64_t kMaxPower = 4932;
constexpr std::int64_t kMaxDivisorPower = 9882;
constexpr int kBeyondScale = 24576;

// Any bit of the little-endian limbs below bit `position`.
bool anyBitBelow(const std::vector<std::uint32_t>& limbs, int position) {
    const size_t whole = static_cast<size_t>(position / 32);
    for (size_t k = 0; k < whole; ++k)
        if (limbs[k] != 0) return true;
    const int rest = position % 32;
    return rest != 0 && (limbs[whole] & ((1u << rest) - 1)) != 0;
}

// An integer rounded once to 64 significant bits, ties to even: significand * 2^shift.
struct RoundedInteger {
    Extended significand; // a whole number up to 2^64
    int shift;
};

RoundedInteger roundTo64Bits(const std::vector<std::uint32_t>& limbs) {
    const int bits = static_cast<int>(limbs.size()) * 32 - std::countl_zero(limbs.back());
    const int shift = bits > 64 ? bits - 64 : 0;
    auto bitAt = [&](int i) { return (limbs[static_cast<size_t>(i / 32)] >> (i % 32)) & 1u; };
    std::uint64_t top = 0;
    for (int i = bits - 1; i >= shift; --i) top = (top << 1) | bitAt(i);
    const bool roundUp = shift > 0 && bitAt(shift - 1) && (anyBitBelow(limbs, shift - 1) || (top & 1u));
    // Exact: top and top + 1 (at most 2^64) both fit the 64-bit significand.
    return {Extended(top) + (roundUp ? 1 : 0), shift};
}

// Entry n is 10^n rounded once to the nearest extended value, ties to even, worked out from the exact
// integer 5^n (10^n = 5^n * 2^n); beyond kMaxPower it is that rounded value times 2^-kBeyondScale.
std::vector<Extended> buildPowersOfTen() {
    std::vector<Extended> powers(kMaxDivisorPower + 1);
    std::vector<std::uint32_t> five{1}; // 5^n
    for (std::int64_t n = 0; n <= kMaxDivisorPower; ++n) {
        if (n > 0) {
            std::uint64_t carry = 0;
            for (auto& limb : five) {
                const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
                limb = static_cast<std::uint32_t>(product);
                carry = product >> 32;
            }
            if (carry != 0) five.push_back(static_cast<std::uint32_t>(carry));
        }
        const RoundedInteger rounded = roundTo64Bits(five);
        const int scale = rounded.shift + static_cast<int>(n) - (n > kMaxPower ? kBeyondScale : 0);
        powers[static_cast<size_t>(n)] = scaledByPowerOfTwo(rounded.significand, scale);
    }
    return powers;
}

const std::vector<Extended>& powersOfTen() {
    static const std::vector<Extended> powers = buildPowersOfTen();
    return powers;
}

// M times 10^power, rounded once, for M > 0 and power <= kMaxPower.
Extended scaleByPowerOfTen(const std::vector<Extended>& powers, Extended mantissa, std::int64_t power) {
    if (power >= 0) return mantissa * powers[static_cast<size_t>(power)];
    const std::int64_t n = -power;
    if (n <= kMaxPower) return mantissa / powers[static_cast<size_t>(n)];
    if (n > kMaxDivisorPower) return 0;
    // M and the divisor are scaled down by the same power of two, the divisor into the top binade
    // (exponent 16383), so that the one division still rounds the true quotient, subnormal or not.
    // M stays exact wherever the quotient is not zero: it is then at least 2^-16446 * 2^16383.
    const Extended scaledDivisor = powers[static_cast<size_t>(n)]; // 10^n * 2^-kBeyondScale
    const int lift = 16383 - binaryExponentOf(scaledDivisor);
    return scaledByPowerOfTwo(mantissa, lift - kBeyondScale) / scaledByPowerOfTwo(scaledDivisor, lift);
}

// What the value of a decimal text depends on, once its syntax has been checked.
struct DecimalParts {
    size_t mantissaBegin = 0; // [mantissaBegin, mantissaEnd): the digits and at most one separator
    size_t mantissaEnd = 0;
    std::int64_t significantDigits = 0; // from the first non-zero digit on
    std::uint64_t exactMantissa = 0;    // M, when significantDigits <= kExactDigits
    std::int64_t power = 0;             // X - F
    bool negative = false;
};

// Reads the text as blanks, sign, mantissa, exponent, blanks; false when anything is left over.
template <typename Char>
bool splitDecimalText(std::basic_string_view<Char> text, unsigned char separator, DecimalParts& parts) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && byteOf(text[i]) == ' ') ++i;
    auto isSign = [&](size_t k) { return byteOf(text[k]) == '+' || byteOf(text[k]) == '-'; };
    if (i < n && isSign(i)) parts.negative = byteOf(text[i++]) == '-';

    // Locals, so that the loop keeps them in registers.
    const size_t mantissaBegin = i;
    std::uint64_t mantissa = 0; // wraps harmlessly when there are too many digits to use it
    std::int64_t digits = 0;
    std::int64_t significantDigits = 0;
    std::int64_t digitsBeforeSeparator = -1;
    bool sawNonZero = false;
    for (; i < n; ++i) {
        const unsigned char c = byteOf(text[i]);
        if (isDigit(c)) {
            mantissa = mantissa * 10 + (c - '0');
            sawNonZero = sawNonZero || c != '0';
            significantDigits += sawNonZero;
            ++digits;
        } else if (c == separator && digitsBeforeSeparator < 0) {
            digitsBeforeSeparator = digits;
        } else {
            break;
        }
    }
    if (i == mantissaBegin) return false;
    parts.mantissaBegin = mantissaBegin;
    parts.mantissaEnd = i;
    parts.exactMantissa = mantissa;
    parts.significantDigits = significantDigits;
    const std::int64_t fractionDigits = digitsBeforeSeparator < 0 ? 0 : digits - digitsBeforeSeparator;

    std::int64_t exponent = 0;
    if (i < n && (byteOf(text[i]) == 'E' || byteOf(text[i]) == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && isSign(i)) negativeExponent = byteOf(text[i++]) == '-';
        // Taking stops once the exponent has reached 500; a digit after that is left over.
        for (; i < n && exponent < 500 && isDigit(byteOf(text[i])); ++i)
            exponent = exponent * 10 + (byteOf(text[i]) - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && byteOf(text[i]) == ' ') ++i;
    parts.power = exponent - fractionDigits;
    return i == n;
}

// M accumulated digit by digit as value * 10 + digit, each step rounded to the 64-bit significand.
// Up to kExactDigits significant digits no step rounds, so those are taken as an integer first.
template <typename Char>
Extended accumulateMantissa(std::basic_string_view<Char> text, const DecimalParts& parts) {
    std::uint64_t exact = 0;
    std::int64_t taken = 0;
    size_t i = parts.mantissaBegin;
    for (; i < parts.mantissaEnd && taken < kExactDigits; ++i) {
        const unsigned char c = byteOf(text[i]);
        if (!isDigit(c)) continue;
        exact = exact * 10 + (c - '0');
        taken += exact != 0;
    }
    Extended value = exact;
    for (; i < parts.mantissaEnd; ++i) {
        const unsigned char c = byteOf(text[i]);
        if (isDigit(c)) value = value * 10 + (c - '0');
    }
    return value;
}

// The magnitude M * 10^power of a text with a non-zero M.
template <typename Char>
Extended magnitudeOf(std::basic_string_view<Char> text, const DecimalParts& parts) {
    const std::int64_t power = parts.power;
    if (parts.significantDigits <= kExactDigits && power >= -kExactPower && power <= kExactPower) {
        const Extended mantissa = parts.exactMantissa;
        return power >= 0 ? mantissa * kExactPowersOfTen[static_cast<size_t>(power)]
                          : mantissa / kExactPowersOfTen[static_cast<size_t>(-power)];
    }
    if (power > kMaxPower) failDecimal(text); // M >= 1, so M * 10^power >= 10^4933
    // M is below 10^digits (give or take the roundings on the way, a few parts in 10^16), so while
    // digits and digits + power stay within kMaxPower neither M nor the product can reach the top of
    // the range (about 1.19 * 10^4932); underflow is no failure, and no step here is an invalid
    // operation. Only the rest needs the flags.
    const std::int64_t digits = parts.significantDigits;
    const auto& powers = powersOfTen(); // built on first use, before the flags are cleared
    if (digits <= kMaxPower && digits + power <= kMaxPower)
        return scaleByPowerOfTen(powers, accumulateMantissa(text, parts), power);

    clearExtendedFailures();
    Extended value = scaleByPowerOfTen(powers, accumulateMantissa(text, parts), power);
    settle(value);
    if (extendedFailuresRaised()) failDecimal(text);
    return value;
}

} // namespace

std::int32_t ParseIntegerText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) failInteger(text);

    std::uint32_t value = 0;
    if (isHexPrefix(text, i)) {
        const size_t digitsFrom = i + (text[i] == u'0' ? 2 : 1);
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

namespace {

template <typename Char>
Extended parseDecimal(std::basic_string_view<Char> text, char16_t separator) {
    DecimalParts parts;
    if (!splitDecimalText(text, static_cast<unsigned char>(separator & 0xFF), parts)) failDecimal(text);
    const Extended magnitude = parts.significantDigits == 0 ? Extended(0) : magnitudeOf(text, parts);
    return parts.negative ? -magnitude : magnitude;
}

} // namespace

bool isPlainSeparator(char16_t separator) {
    const auto byte = static_cast<unsigned char>(separator & 0xFF);
    return byte > ' ' && !isDigit(byte) && byte != '+' && byte != '-' && byte != ';' && byte != 'E' && byte != 'e';
}

std::size_t readPlainDecimal(std::string_view asciiText, char16_t separator, double& value) {
    assert(isPlainSeparator(separator));
    const auto separatorByte = static_cast<char>(separator & 0xFF);
    const char* at = asciiText.data();
    const char* const end = at + asciiText.size();
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    // At most 18 digits keep M below 10^18 and the power within the exact ones: the exact branch
    // of the full conversion, whose value this is.
    std::uint64_t mantissa = 0;
    std::int64_t digits = 0;
    std::int64_t digitsBeforeSeparator = -1;
    for (; at != end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
            ++digits;
        } else if (*at == separatorByte && digitsBeforeSeparator < 0) {
            digitsBeforeSeparator = digits;
        } else {
            break;
        }
    }
    if (digits == 0 || digits > 18) return 0;
    const std::int64_t fractionDigits = digitsBeforeSeparator < 0 ? 0 : digits - digitsBeforeSeparator;
    const Extended magnitude = mantissa == 0 ? Extended(0)
                                             : Extended(static_cast<std::int64_t>(mantissa)) /
                                                   kExactPowersOfTen[static_cast<size_t>(fractionDigits)];
    // Narrowed here, so that the value travels as a double: an 80-bit one would go through memory.
    value = static_cast<double>(negative ? -magnitude : magnitude);
    return static_cast<std::size_t>(at - asciiText.data());
}

Extended ParseDecimalText(std::u16string_view text) { return parseDecimal(text, DecimalSeparator); }
Extended ParseDecimalText(std::string_view asciiText) { return parseDecimal(asciiText, DecimalSeparator); }
Extended ParseDecimalText(std::u16string_view text, char16_t separator) { return parseDecimal(text, separator); }
Extended ParseDecimalText(std::string_view asciiText, char16_t separator) { return parseDecimal(asciiText, separator); }

} // namespace skribel
