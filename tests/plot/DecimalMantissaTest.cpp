#include "plot/NumberText.h"

#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace skribel {
namespace {

// M as the conversion defines it: value * 10 + digit for each digit, in extended precision.
Extended accumulated(const std::string& digits) {
    Extended value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(DecimalMantissa, LongMantissasAccumulateDigitByDigitInExtendedPrecision) {
    // Up to 2^64 every step is exact; beyond it each step rounds. The conversion must give the
    // digit-by-digit value whatever the length, with the power of ten applied after it (10^F for
    // F <= 27 is exact, so one division by it is the reference).
    DecimalSeparatorScope separator(u'.');
    EXPECT_EQ(ParseDecimalText(u"18446744073709551615"), Extended(18446744073709551615u));
    EXPECT_EQ(ParseDecimalText(u"18446744073709551616"), Extended(18446744073709551615u) + 1);
    EXPECT_EQ(ParseDecimalText(u"1844674407370955161"), Extended(1844674407370955161u));
    std::mt19937 random(4932);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(15, 45);
    for (int n = 0; n < 300; ++n) {
        std::string digits(static_cast<std::size_t>(length(random)), '0');
        for (char& c : digits) c = static_cast<char>('0' + digit(random));
        SCOPED_TRACE(digits);
        EXPECT_EQ(ParseDecimalText(utf16(digits)), accumulated(digits));
        const std::size_t fraction = static_cast<std::size_t>(n) % std::min<std::size_t>(28, digits.size() + 1);
        const std::string withPoint =
            digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
        EXPECT_EQ(ParseDecimalText(utf16(withPoint)),
                  accumulated(digits) / ParseDecimalText(utf16("1e" + std::to_string(fraction))));
    }
}

} // namespace
} // namespace skribel
