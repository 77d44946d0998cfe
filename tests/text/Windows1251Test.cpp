#include "text/Windows1251.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

TEST(Windows1251, EveryByteSurvivesDecodeThenEncode) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(encodeWindows1251(decodeWindows1251(all)), all);
}

TEST(Windows1251, DecodesTheRussianAlphabetAndTheIrregularRow) {
    EXPECT_EQ(decodeWindows1251("\xC0\xFF\xA8\xB8\xB9\x96\x98"), u"Ая\u0401\u0451\u2116\u2013\u0098");
}

TEST(Windows1251, CharactersTheCodePageLacks) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\u2212"
         u"5",
         "-5"},                              // minus sign as a hyphen-minus
        {u"\uFF11\uFF12", "??"},             // fullwidth digits have no look-alike
        {u"\u00E9t\u00E9", "ete"},           // marks dropped from Latin letters
        {u"\u4E2D", "?"},                    // no look-alike
        {u"\U0001F600", "?"},                // a surrogate pair is one character
        {std::u16string(1, u'\xD800'), "?"}, // a lone surrogate
        {u"\u201Cx\u201D", "\x93x\x94"},     // quotes the code page has stay themselves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(encodeUtf8(c.text));
        EXPECT_EQ(encodeWindows1251(c.text), c.bytes);
    }
}

TEST(Utf8, LenientDecodingKeepsWhatIsValidAndReadsEachBadByteAlone) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"12;10", u"12;10"},
        {"\xD0\x90;\xF0\x9F\x98\x80", u"А;\U0001F600"},
        {"1;\xC0"
         "2",
         u"1;А2"}, // a lead byte without continuation
        {"\x80"
         "5",
         u"\u0402"
         "5"},                         // a stray continuation byte
        {"\xC0\x80", u"АЂ"},           // overlong NUL is refused
        {"\xED\xA0\x80", u"н\u00A0Ђ"}, // an encoded surrogate is refused
        {"3;\xE2\x82", u"3;в\u201A"},  // cut off at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeUtf8Lenient(c.bytes), c.text);
    }
}

TEST(Utf8, EncodesPairsAndReplacesLoneSurrogates) {
    EXPECT_EQ(encodeUtf8(u"Я\U0001F600"), "\xD0\xAF\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

} // namespace
} // namespace skribel
