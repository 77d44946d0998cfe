/*
 * Tests how a byte-order mark picks the encoding of a text file and is stripped before decoding,
 * with bytes that have no known mark read as Ansi. It then round-trips a text through each marked
 * encoding, and encodes characters that Ansi lacks.
 */
#include "store/TextCodec.h"

#include <gtest/gtest.h>

namespace skribel {
namespace {

using namespace std::string_literals;

// Each case: encodingByMark picks the encoding, withoutMark strips that encoding's mark, and
// decodeText reads the rest.
TEST(TextCodec, TheMarkChoosesTheEncodingAndIsNoPartOfTheText) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::u16string text;
    };
    const Case cases[] = {
        {"\xFF\xFE"
         "1\0;\0\x2F\x04"s,
         TextEncoding::Utf16LittleEndian, u"1;Я"},
        {"\xFE\xFF\0"
         "1\0;\x04\x2F"s,
         TextEncoding::Utf16BigEndian, u"1;Я"},
        {"\xFF\xFE"
         "1\0"
         "2"s,
         TextEncoding::Utf16LittleEndian, u"1"}, // odd last byte dropped
        {"\xEF\xBB\xBF"
         "1;\xD0\xAF",
         TextEncoding::Utf8, u"1;Я"},
        {"1;\xDF", TextEncoding::Ansi, u"1;Я"},
        {"\xEF\xBB", TextEncoding::Ansi, u"п»"},     // shorter than the mark
        {"1;\xD0\xAF", TextEncoding::Ansi, u"1;РЇ"}, // UTF-8 without a mark: one character per byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const TextEncoding encoding = encodingByMark(c.bytes);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(decodeText(withoutMark(c.bytes, encoding), encoding), c.text);
    }
}

TEST(TextCodec, EveryEncodingRoundTripsWithItsMark) {
    const std::u16string text = u"12;10\r\nЖ;\U0001F600";
    // Ansi is left out because it has no mark and cannot hold every character, as the last check
    // shows.
    for (const auto encoding : {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian}) {
        const std::string bytes = std::string(markOf(encoding)) + encodeText(text, encoding);
        ASSERT_EQ(encodingByMark(bytes), encoding);
        EXPECT_EQ(decodeText(withoutMark(bytes, encoding), encoding), text);
    }
    EXPECT_EQ(markOf(TextEncoding::Ansi), "");
    // A character beyond the code page comes out as "?", and the surrogate pair counts as one
    // character.
    EXPECT_EQ(encodeText(u"Ж;\U0001F600", TextEncoding::Ansi), "\xC6;?");
}

} // namespace
} // namespace skribel
