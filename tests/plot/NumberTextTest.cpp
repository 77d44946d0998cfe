#include "plot/NumberText.h"

#include "tests/FailureTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "tests/plot/ExtendedPrinting.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace skribel {
namespace {

std::u16string integerFailure(std::u16string_view text) {
    return failureOf([&] { ParseIntegerText(text); });
}

// The bytes of an ASCII text, which the parser also takes as they are.
std::optional<std::string> bytesIfAscii(std::u16string_view text) {
    std::string bytes;
    for (const char16_t c : text) {
        if (c >= 0x80) return std::nullopt;
        bytes += static_cast<char>(c);
    }
    return bytes;
}

std::u16string decimalFailure(std::u16string_view text) {
    const std::u16string message = failureOf([&] { ParseDecimalText(text); });
    if (const std::optional<std::string> bytes = bytesIfAscii(text)) {
        EXPECT_EQ(failureOf([&] { ParseDecimalText(std::string_view(*bytes)); }), message);
    }
    return message;
}

// Parsed as its units, and checked on the way: an ASCII text reads the same as its bytes, to the bit.
Extended parsed(std::u16string_view text) {
    const Extended value = ParseDecimalText(text);
    if (const std::optional<std::string> bytes = bytesIfAscii(text)) {
        EXPECT_EQ(bitsOf(ParseDecimalText(std::string_view(*bytes))), bitsOf(value)) << *bytes;
    }
    return value;
}

// DecimalSeparator is process-wide: each test sets the one it needs and gets the old one back.
class DecimalText : public ::testing::Test {
private:
    DecimalSeparatorScope separator_{u','};
};

TEST(IntegerText, AcceptsBlanksSignHexAndDecimal) {
    struct Case {
        std::u16string text;
        std::int32_t value;
    };
    const Case cases[] = {
        {u"500", 500},
        {u" 500", 500},
        {u"   -7", -7},
        {u"+20", 20},
        {u"007", 7},
        {u"0", 0},
        {u"-0", 0},
        {u"$1F", 31},
        {u"x1f", 31},
        {u"X1F", 31},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"-x10", -16},
        {u"-$10", -16},
        {u"$FFFFFFFF", -1},
        {u"-$FFFFFFFF", 1},
        {u"$80000000", INT32_MIN},
        {u"-$80000000", INT32_MIN},
        {u"$000000001", 1},
        {u"$0000000000FFFFFFFF", -1},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"000000000002147483647", INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(ParseIntegerText(c.text), c.value);
    }
}

TEST(IntegerText, IsWrittenInDecimalDigitsThatReadBack) {
    struct Case {
        std::int64_t value;
        std::u16string_view text;
    };
    const Case cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-7, u"-7"},
        {1000, u"1000"},
        {INT32_MAX, u"2147483647"},
        {INT32_MIN, u"-2147483648"},
        {INT64_MAX, u"9223372036854775807"},
        {INT64_MIN, u"-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(integerText(c.value), c.text);
        if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
            EXPECT_EQ(ParseIntegerText(integerText(c.value)), c.value);
        }
    }
}

TEST(IntegerText, MessageQuotesTheTextUntrimmedBetweenDoubledApostrophes) {
    EXPECT_EQ(integerFailure(u"500 "), u"''500 '' is not a valid integer value");
    EXPECT_EQ(integerFailure(u""), u"'''' is not a valid integer value");
    EXPECT_EQ(integerFailure(u" 7a"), u"'' 7a'' is not a valid integer value");
    EXPECT_EQ(integerFailure(u"−5"), u"''−5'' is not a valid integer value");
}

TEST(IntegerText, RefusesEverythingElse) {
    const std::u16string texts[] = {
        u"",
        u"   ",
        u"+",
        u"-",
        u"- 20",
        u"--20",
        u"+-20",
        u"500 ",
        u"500\t",
        u"\t500",
        u"\u00A0"
        u"500", // no-break space is no blank
        u"$",
        u"x",
        u"X",
        u"0x",
        u"0X",
        u"-$",
        u"$ 1",
        u"$1G",
        u"$100000000", // nine significant hex digits
        u"$123456789",
        u"00x1", // the prefix only right after blanks and sign
        u"-0x",
        u"0x-1",
        u"2147483648",
        u"-2147483649",
        u"4294967296",
        u"21474836470",
        u"99999999999",
        u"12,5",
        u"12.5",
        u"1 000",
        u"1e3",
        u"\u2212"
        u"5",       // minus sign: integers refuse every character outside ASCII
        u"\uFF15",  // fullwidth five
        u"5\u0430", // Cyrillic a
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(encodeUtf8(text));
        EXPECT_EQ(integerFailure(text), u"''" + text + u"'' is not a valid integer value");
    }
}

TEST_F(DecimalText, AcceptsTheGrammarWithTheCurrentSeparator) {
    struct Case {
        std::u16string text;
        Extended value;
    };
    const Case cases[] = {
        {u"1,5", 1.5},
        {u" -0,25 ", -0.25},
        {u"   +2   ", 2.0},
        {u"3", 3.0},
        {u",5", 0.5},
        {u"5,", 5.0},
        {u",", 0.0},
        {u"-,", 0.0},
        {u"0,1", Extended(1) / 10},              // one rounding
        {u"-12,345", -(Extended(12345) / 1000)}, // one rounding
        {u"1e3", 1000.0},
        {u"1E+3", 1000.0},
        {u"25E-1", 2.5},
        {u"1E", 1.0},
        {u"2E+", 2.0},
        {u"2e-", 2.0},
        {u"1,5E2 ", 150.0},
        {u",E5", 0.0},
        {u"1,50", 1.5},
        {u"0000000000000000000000000001,5", 1.5}, // leading zeros are not significant digits
        {u"0E0004999", 0.0},
        {u"0E4999", 0.0}, // zero times a power beyond the range is still zero
        {u"1E-4999", 0.0},
        {u"1E-4951", 0.0}, // below half the smallest subnormal
        {u"12345678901234567890", Extended(12345678901234567890u)},
        {u"18446744073709551615", Extended(18446744073709551615u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(parsed(c.text), c.value);
    }
}

TEST_F(DecimalText, MessageQuotesTheTextBetweenSingleApostrophes) {
    EXPECT_EQ(decimalFailure(u""), u"'' is not a valid floating point value");
    EXPECT_EQ(decimalFailure(u"1.5"), u"'1.5' is not a valid floating point value");
    EXPECT_EQ(decimalFailure(u" 1,5х "), u"' 1,5х ' is not a valid floating point value");
}

TEST_F(DecimalText, RefusesEverythingElse) {
    const std::u16string texts[] = {
        u"",        u"   ",   u"+",     u"-",     u"E5",   u"+E5",
        u"1.5", // the other separator
        u"1,5,",    u"1,,5",  u"1 000", u"1\t",   u"\t1",  u"+-1",    u"- 1",
        u"1E5000", // taking stops at 500: the last digit is left over
        u"1E-5000", u"1E+-3", u"1E 3",  u"1E3,5", u"1EE3", u"1E4933", u"10E4932",
        u"$10",     u"0x10",  u"INF",   u"NAN",   u"1 e3",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(encodeUtf8(text));
        EXPECT_EQ(decimalFailure(text), u"'" + text + u"' is not a valid floating point value");
    }
}

TEST_F(DecimalText, ExponentTakingStopsAtFiveHundred) {
    // Read whole: every digit comes while the exponent so far is below 500.
    EXPECT_EQ(bitsOf(parsed(u"1E500")), bitsOf(parsed(u"1E0000500")));
    EXPECT_EQ(parsed(u"1E-0004999"), 0.0);
    EXPECT_TRUE(isFinite(parsed(u"1E499")));
    EXPECT_EQ(decimalFailure(u"0E5000"), u"'0E5000' is not a valid floating point value");
}

// Bit patterns worked out in exact rational arithmetic: M accumulated as value * 10 + digit with
// every step rounded to 64 bits, then scaled by 10^n rounded once. A correctly rounded parser gives
// the significand in the comment, one unit away.
TEST_F(DecimalText, LongMantissasRoundAtEveryDigit) {
    struct Case {
        std::u16string text;
        ExtendedBits bits;
    };
    const Case cases[] = {
        {u"123456789012345678901234567890", {0x405F, 0xC77487FB61B9F076}},        // correct: ...077
        {u"3,14159265358979323846264338327950288", {0x4000, 0xC90FDAA22168C236}}, // correct: ...235
        {u"0,1234567890123456789012345", {0x3FFB, 0xFCD6E9BA37B2F8E1}},           // correct: ...8E2
        {u"-0,1234567890123456789012345", {0xBFFB, 0xFCD6E9BA37B2F8E1}},
        {u"36893488147419103235", {0x4040, 0x8000000000000001}}, // 2^65 + 3: exact
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(bitsOf(parsed(c.text)), c.bits);
    }
}

TEST_F(DecimalText, EdgesOfTheExtendedRange) {
    struct Case {
        std::u16string text;
        ExtendedBits bits;
    };
    const Case converting[] = {
        {u"1E4932", {0x7FFE, 0xD72CB2A95C7EF6CD}},
        {u"1,1897314953572317650E4932", {0x7FFE, 0xFFFFFFFFFFFFFFFF}}, // the largest finite value
        {u"-1,1897314953572317650E4932", {0xFFFE, 0xFFFFFFFFFFFFFFFF}},
        {u"1,18973149535723176502E4932", {0x7FFE, 0xFFFFFFFFFFFFFFFD}}, // rounded on the way up
        {u"1000000000E-4940", {0x0002, 0xBE5B66ECBCE0B7B1}},            // a divisor beyond the range
        {u"1E-4950", {0x0000, 0x0000000000000003}},                     // subnormal
        {u"135E-4935", {0x0000, 0x0523BF7372AAEE6F}},                   // subnormal, one rounding
        {u"2E-4951", {0x0000, 0x0000000000000001}},                     // the smallest subnormal
    };
    for (const auto& c : converting) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(bitsOf(parsed(c.text)), c.bits);
    }
    const std::u16string failing[] = {u"1,1897314953572317651E4932", u"-1,1897314953572317651E4932",
                                      u"11897314953572317651E4913", u"1E4933", u"0,1E4934"};
    for (const auto& text : failing) {
        SCOPED_TRACE(encodeUtf8(text));
        EXPECT_EQ(decimalFailure(text), u"'" + text + u"' is not a valid floating point value");
    }
}

TEST_F(DecimalText, FailuresRaisedBeforeTheCallDoNotFailAText) {
    const std::u16string texts[] = {u"1E4932", u"1,1897314953572317650E4932", u"1,5"};
    for (const auto& text : texts) {
        SCOPED_TRACE(encodeUtf8(text));
        // An overflow and an invalid operation of the arithmetic itself, left recorded.
        volatile double largest = 1.7976931348623157e308;
        const Extended huge = scaledByPowerOfTwo(Extended(largest), 15000);
        EXPECT_FALSE(isFinite(huge * huge));
        EXPECT_FALSE(huge * huge - huge * huge == 0);
        ASSERT_TRUE(extendedFailuresRaised());
        EXPECT_TRUE(isFinite(parsed(text)));
    }
    clearExtendedFailures();
}

TEST_F(DecimalText, MantissaOfThousandsOfDigits) {
    const std::u16string tenToThe4932 = u"1" + std::u16string(4932, u'0');
    // 4932 nines stay below the range; one more overflows M before any scaling.
    EXPECT_TRUE(isFinite(parsed(std::u16string(4932, u'9'))));
    const std::u16string nines = std::u16string(4933, u'9');
    EXPECT_EQ(decimalFailure(nines), u"'" + nines + u"' is not a valid floating point value");
    // M = 10^4933 overflows even though the exponent would bring the value back to 1.
    const std::u16string tooLong = u"1" + std::u16string(4933, u'0') + u"E-4933";
    EXPECT_EQ(decimalFailure(tooLong), u"'" + tooLong + u"' is not a valid floating point value");
    // Divided once by 10^4935 rounded (not by 10^4932 and then 10^3): exact rational arithmetic.
    EXPECT_EQ(bitsOf(parsed(tenToThe4932 + u"E-4935")), (ExtendedBits{0x3FF5, 0x83126E978D4FDF3C}));
    EXPECT_EQ(bitsOf(parsed(u"1," + std::u16string(4932, u'0') + u"E-4000")),
              (ExtendedBits{0x0C17, 0x9C3D73864F3805C0})); // 10^4932 / 10^8932 rounded
    // 10^4932 / 10^9866 is a subnormal near 10^-4934, and 10^4932 / 10^9932 is zero.
    EXPECT_EQ(bitsOf(parsed(u"," + tenToThe4932 + u"E-4933")), (ExtendedBits{0x0000, 0x0061767A54588370}));
    EXPECT_EQ(parsed(u"," + tenToThe4932 + u"E-4999"), 0.0);
}

// 10^n rounded once to the nearest extended value is what strtold gives for "1e<n>" where long double
// is that type, so 1E<n> must match it, and 1E-<n> must be one division by it.
TEST_F(DecimalText, PowersOfTenAreRoundedOnce) {
#if SKRIBEL_X87_LONG_DOUBLE
    const auto ascii = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    for (int n = 0; n <= 4932; ++n) {
        const std::string digits = std::to_string(n);
        SCOPED_TRACE(digits);
        const long double reference = std::strtold(("1e" + digits).c_str(), nullptr);
        volatile long double one = 1.0L;
        ASSERT_EQ(bitsOf(parsed(ascii("1E" + digits))), bitsOf(reference));
        ASSERT_EQ(bitsOf(parsed(ascii("1E-" + digits))), bitsOf(one / reference));
    }
#else
    GTEST_SKIP() << "no 80-bit long double to read the reference with";
#endif
}

TEST_F(DecimalText, SeparatorIsReadAtEveryCall) {
    EXPECT_EQ(parsed(u"1,5"), 1.5);
    EXPECT_EQ(decimalFailure(u"1.5"), u"'1.5' is not a valid floating point value");
    DecimalSeparator = u'.';
    EXPECT_EQ(parsed(u"1.5"), 1.5);
    EXPECT_EQ(decimalFailure(u"1,5"), u"'1,5' is not a valid floating point value");
    DecimalSeparator = u',';
    EXPECT_EQ(parsed(u"1,5"), 1.5);
}

TEST(DecimalSeparatorFor, OneCodeUnitOrElseFullStop) {
    struct Case {
        std::u16string symbol;
        char16_t separator;
    };
    const Case cases[] = {
        {u",", u','}, {u".", u'.'},  {u"\u066B", u'\u066B'}, // Arabic decimal separator, one code unit
        {u"", u'.'},  {u",,", u'.'}, {u"\U0001D7CE", u'.'},  // one character, two code units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.symbol));
        EXPECT_EQ(decimalSeparatorFor(c.symbol), c.separator);
    }
}

// Decimal text is compared as bytes of the code page: look-alikes count as their ASCII character,
// the rest matches nothing.
TEST_F(DecimalText, CharactersOutsideAsciiGoThroughTheCodePage) {
    struct Case {
        std::u16string text;
        Extended value;
    };
    const Case converting[] = {
        {u"\u2212"
         u"1,5",
         -1.5}, // minus sign
        {u"\u2010"
         u"2",
         -2.0}, // hyphen
        {u"\u2009"
         u"3,5\u2003",
         3.5}, // thin space and em space as blanks
        {u"2\u00C9"
         u"2",
         200.0}, // E with acute as the exponent letter
    };
    for (const auto& c : converting) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(parsed(c.text), c.value);
    }
    const std::u16string failing[] = {
        u"1,5\u0430", // Cyrillic a
        u"\u0415"
        u"5", // Cyrillic E is no exponent letter
        u"1\u0415"
        u"5",
        u"\u00A0"
        u"1",      // no-break space
        u"\uFF11", // fullwidth digit one
        u"\u2013"
        u"1", // the en dash is a byte of the code page of its own, no sign
        u"1\u066B"
        u"5", // a separator the code page lacks, while the separator is ','
    };
    for (const auto& text : failing) {
        SCOPED_TRACE(encodeUtf8(text));
        EXPECT_EQ(decimalFailure(text), u"'" + text + u"' is not a valid floating point value");
    }
}

TEST_F(DecimalText, SeparatorIsMatchedByItsLowEightBits) {
    DecimalSeparator = u'\u066B'; // low 8 bits: 0x6B, "k"
    EXPECT_EQ(parsed(u"1k5"), 1.5);
    EXPECT_EQ(decimalFailure(u"1\u066B"
                             u"5"),
              u"'1\u066B"
              u"5' is not a valid floating point value");
    DecimalSeparator = u'\u042C'; // Cyrillic soft sign: low 8 bits 0x2C, ","
    EXPECT_EQ(parsed(u"1,5"), 1.5);
    EXPECT_EQ(decimalFailure(u"1\u042C"
                             u"5"),
              u"'1\u042C"
              u"5' is not a valid floating point value");
}

TEST(PlainSeparator, IsAByteThatNoOtherPartOfALineUses) {
    for (const char16_t separator : {u'.', u',', u'\u066B', u'\u042C'}) EXPECT_TRUE(isPlainSeparator(separator));
    for (const char16_t separator : {u'5', u'+', u'-', u';', u'E', u'e', u' ', u'\t', u'\u0130' /* 0x30, "0" */})
        EXPECT_FALSE(isPlainSeparator(separator)) << int(separator);
}

// What the full conversion gives the first `length` bytes, narrowed as the list narrows it.
double fullValue(std::string_view text, std::size_t length, char16_t separator) {
    return static_cast<double>(ParseDecimalText(text.substr(0, length), separator));
}

std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(PlainDecimal, ReadsTheBytesThatTheFullConversionReadsAlike) {
    struct Case {
        std::string_view text;
        char16_t separator;
        std::size_t read; // 0: no plain decimal starts the text
    };
    const Case cases[] = {
        {"0", u'.', 1},
        {"-0", u'.', 2}, // minus zero, its sign kept
        {"+5", u'.', 2},
        {"5.", u'.', 2},
        {".5", u'.', 2},
        {"-.5", u'.', 3},
        {"-3.1415;2", u'.', 7},
        {"0.1", u'.', 3},
        {"0.3", u'.', 3},
        {"9007199254740993", u'.', 16}, // 2^53 + 1: rounds once to 64 bits, then to a double
        {"123456789012345678", u'.', 18},
        {"0.00000000000000001", u'.', 19}, // 18 digits, leading zeros counted
        {"1.5E3", u'.', 3},                // the exponent is left to the full conversion
        {"1.2.3", u'.', 3},                // a second separator ends it
        {"12,5", u',', 4},
        {"12.5", u',', 2},
        {"1k5", u'\u066B', 3},            // the separator by its low 8 bits
        {"1234567890123456789", u'.', 0}, // 19 digits
        {"0000000000000000001", u'.', 0},
        {".", u'.', 0},
        {"-", u'.', 0},
        {"", u'.', 0},
        {" 1", u'.', 0},
        {"--1", u'.', 0},
        {";1", u'.', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        ASSERT_EQ(readPlainDecimal(c.text, c.separator, value), c.read);
        if (c.read > 0) {
            EXPECT_EQ(bitsOf(value), bitsOf(fullValue(c.text, c.read, c.separator)));
        }
    }
}

TEST(PlainDecimal, RandomDecimalsReadToTheBitAsTheFullConversionReadsThem) {
    // Values whose 64-bit rounding falls near a double's halfway point are where a shortcut
    // through double arithmetic would differ; random mantissas of every length reach them.
    std::srand(11);
    for (int i = 0; i < 200000; ++i) {
        std::string text = std::rand() % 3 == 0 ? "-" : "";
        const int digits = 1 + std::rand() % 18;
        const int separatorAt = std::rand() % (digits + 2) - 1; // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == separatorAt) text += '.';
            text += static_cast<char>('0' + std::rand() % 10);
        }
        if (separatorAt == digits) text += '.';
        double value;
        ASSERT_EQ(readPlainDecimal(text, u'.', value), text.size()) << text;
        ASSERT_EQ(bitsOf(value), bitsOf(fullValue(text, text.size(), u'.'))) << text;
    }
}

} // namespace
} // namespace skribel
