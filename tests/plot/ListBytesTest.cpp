// The list box's bytes: every list text comes back unit for unit, and the lines of the bytes are the
// lines of their text.

#include "plot/ListBytes.h"

#include "plot/ListLines.h"
#include "tests/plot/ListTextLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace skribel {
namespace {

using namespace std::string_literals;

TEST(ListBytes, EveryUnitSequenceComesBackUnitForUnit) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"1;1\n3;2\n", "1;1\r\n3;2\r\n"},
        {u"\0x"s, "\0x"s},
        {u"\u00A0\u2028\u2029", "\xC2\xA0\xE2\x80\xA8\xE2\x80\xA9"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\xD800", "\xED\xA0\x80"},                   // a lone high surrogate: the 3-byte form of its code
        {u"\xDFFF\xD83D", "\xED\xBF\xBF\xED\xA0\xBD"}, // a low before a high is no pair
        {u"\xD83D\n\xDE00", "\xED\xA0\xBD\r\n\xED\xB8\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(listBytesOf(c.text), c.bytes);
        EXPECT_EQ(listTextOf(c.bytes), c.text);
    }
    // And every unit alone and after a high surrogate.
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        if (unit == u'\r') continue;
        const std::u16string text{u'a', static_cast<char16_t>(unit), u'\xD800', static_cast<char16_t>(unit)};
        ASSERT_EQ(listTextOf(listBytesOf(text)), text) << static_cast<unsigned>(unit);
    }
}

TEST(ListBytes, LineBreaksOfEveryKindAndStrayBytesReadAsTheListFileReadsThem) {
    // A lone CR or LF is a break as CR LF is; a byte that starts no sequence goes through windows-1251.
    EXPECT_EQ(listTextOf("a\rb\nc\r\nd\n\re"), u"a\nb\nc\nd\n\ne");
    EXPECT_EQ(listTextOf("\x80\x98\xED\xA0"), u"\u0402\u0098\u043D\u00A0");
}

TEST(ListBytes, HoldsAListTextExactlyWhenItsTextIsThatText) {
    // Breaks of every kind, stray bytes and lines past the line limit, against texts that differ by
    // a unit, a line or a final break.
    const std::string longLine(5000, '7');
    const struct {
        std::string bytes;
        std::u16string text;
        bool same;
    } cases[] = {
        {"", u"", true},
        {"", u"\n", false},
        {"\r\n", u"", false},
        {"\r\n", u"\n", true},
        {"1;1\r\n2;2", u"1;1\n2;2", true},
        {"1;1\n2;2\r", u"1;1\n2;2\n", true},
        {"1;1\n2;2", u"1;1\n2;2\n", false},
        {"1;1\n2;2", u"1;1\n2;3", false},
        {"1;1\n2;2", u"1;1", false},
        {"1;1", u"1;1\n2;2", false},
        {"a\rb\n\rc", u"a\nb\n\nc", true},
        {"\xD0\xAF;\x80\r\n\xED\xA0\x80", u"\u042F;\u0402\n\xD800", true},
        {"\xD0\xAF;\x80", u"\u042F;\u0403", false},
        {longLine + "\n1", std::u16string(longLine.begin(), longLine.end()) + u"\n1", true},
        {longLine, std::u16string(longLine.begin(), longLine.end() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        EXPECT_EQ(holdsListText(c.bytes, c.text), c.same);
        EXPECT_EQ(listTextOf(c.bytes) == c.text, c.same) << "the case itself";
    }
}

TEST(ListBytes, LinesComeAsTheComponentCountsThemCutAtTheLimit) {
    std::vector<std::u16string> lines;
    forEachListLine("1;1\r\n\r2\n\xD0\xAF\xD0\xAF\xD0\xAF\r\n", 2,
                    [&lines](auto line) { lines.emplace_back(line.begin(), line.end()); });
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"1;", u"", u"2", u"ЯЯ", u""}));
}

TEST(ListBytes, LinesOfEveryLengthComeAsTheWholeTextReadsThem) {
    // Lines are found sixteen bytes at a time: breaks and bytes outside ASCII on either side of
    // each such step, at its first and last byte, must give the lines that the whole text's reading
    // gives, an ASCII line as its bytes and any other as its units.
    const std::string pieces[] = {"1", ";", "\r", "\n", "\r\n", "\xD0\xAF", "\xED\xA0\x80", "\x80"};
    std::minstd_rand random(17);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const std::size_t count = random() % 48;
        for (std::size_t k = 0; k < count; ++k) // mostly "1" and ";", a break or another byte now and then
            text += pieces[random() % 4 == 0 ? random() % std::size(pieces) : random() % 2];
        SCOPED_TRACE(text);
        std::vector<std::u16string> lines;
        forEachListLine(text, ListLines::kLineLimit, [&lines](auto line) {
            if constexpr (std::is_same_v<decltype(line), std::string_view>) {
                for (const char b : line) EXPECT_LT(static_cast<unsigned char>(b), 0x80);
            }
            lines.emplace_back(line.begin(), line.end());
        });
        ASSERT_EQ(lines, linesOfText(listTextOf(text)));
    }
}

TEST(ListBytes, AnEditChangesTheTextLengthByWhatTheWholeTextSays) {
    // Bytes whose reading depends on their neighbours: CR LF pairs, sequences cut by the edit, stray
    // continuation bytes, a pair of surrogates and lone ones, so that the edit's local reading is
    // checked against a reading of the whole text before and after it.
    const std::string pieces[] = {"\r",       "\n", "\xC3", "\xA9", "\xED\xA0\x80", "\xF0\x9F",
                                  "\x98\x80", "1",  ";",    "\0"s,  "\xE2\x80\xA8"};
    std::minstd_rand random(13);
    const auto randomBytes = [&](std::size_t count) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) bytes += pieces[random() % std::size(pieces)];
        return bytes;
    };
    for (int i = 0; i < 3000; ++i) {
        const std::string before = randomBytes(random() % 8);
        const std::size_t position = random() % (before.size() + 1);
        const std::size_t removed = random() % (before.size() - position + 1);
        const std::string inserted = randomBytes(random() % 3);
        std::string after = before;
        after.replace(position, removed, inserted);
        SCOPED_TRACE(testing::PrintToString(before) + " -> " + testing::PrintToString(after));
        ASSERT_EQ(listTextLength(before), listTextOf(before).size());
        ASSERT_EQ(listTextLengthChange(before, position, removed, inserted),
                  static_cast<std::ptrdiff_t>(listTextOf(after).size()) -
                      static_cast<std::ptrdiff_t>(listTextOf(before).size()));
    }
}

} // namespace
} // namespace skribel
