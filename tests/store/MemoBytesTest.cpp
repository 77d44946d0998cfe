// The list box's bytes: every list text comes back unit for unit, and a list file's bytes turned
// straight into box bytes read as the list file's decoding reads them.

#include "store/MemoBytes.h"
#include "store/CoordinateListFile.h"
#include "plot/MemoLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace skribel {
namespace {

using namespace std::string_literals;

TEST(MemoBytes, EveryUnitSequenceComesBackUnitForUnit) {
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
        EXPECT_EQ(memoBytesOf(c.text), c.bytes);
        EXPECT_EQ(memoTextOf(c.bytes), c.text);
    }
    // And every unit alone and after a high surrogate.
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        if (unit == u'\r') continue;
        const std::u16string text{u'a', static_cast<char16_t>(unit), u'\xD800', static_cast<char16_t>(unit)};
        ASSERT_EQ(memoTextOf(memoBytesOf(text)), text) << static_cast<unsigned>(unit);
    }
}

TEST(MemoBytes, LineBreaksOfEveryKindAndStrayBytesReadAsTheListFileReadsThem) {
    // A lone CR or LF is a break as CR LF is; a byte that starts no sequence goes through windows-1251.
    EXPECT_EQ(memoTextOf("a\rb\nc\r\nd\n\re"), u"a\nb\nc\nd\n\ne");
    EXPECT_EQ(memoTextOf("\x80\x98\xED\xA0"), u"\u0402\u0098\u043D\u00A0");
}

TEST(MemoBytes, LinesComeAsTheComponentCountsThemCutAtTheLimit) {
    std::vector<std::u16string> lines;
    forEachMemoLine("1;1\r\n\r2\n\xD0\xAF\xD0\xAF\xD0\xAF\r\n", 2,
                    [&lines](auto line) { lines.emplace_back(line.begin(), line.end()); });
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"1;", u"", u"2", u"ЯЯ", u""}));
}

// The lines of a list's text as the component counts them: one more than there are breaks.
std::vector<std::u16string> linesOfText(std::u16string_view text) {
    std::vector<std::u16string> lines{u""};
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            lines.emplace_back();
        } else {
            lines.back() += unit;
        }
    }
    return lines;
}

TEST(MemoBytes, LinesOfEveryLengthComeAsTheWholeTextReadsThem) {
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
        forEachMemoLine(text, MemoLines::kLineLimit, [&lines](auto line) {
            if constexpr (std::is_same_v<decltype(line), std::string_view>) {
                for (const char b : line) EXPECT_LT(static_cast<unsigned char>(b), 0x80);
            }
            lines.emplace_back(line.begin(), line.end());
        });
        ASSERT_EQ(lines, linesOfText(memoTextOf(text)));
    }
}

TEST(MemoBytes, AnEditChangesTheTextLengthByWhatTheWholeTextSays) {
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
        ASSERT_EQ(memoTextLength(before), memoTextOf(before).size());
        ASSERT_EQ(memoTextLengthChange(before, position, removed, inserted),
                  static_cast<std::ptrdiff_t>(memoTextOf(after).size()) -
                      static_cast<std::ptrdiff_t>(memoTextOf(before).size()));
    }
}

TEST(MemoBytes, AListFileBecomesBoxBytesThatReadAsItsDecodedText) {
    std::mt19937 random(26);
    std::vector<std::string> files = {
        "",
        "1;1\r\n3;2",
        "1;1\n\r3;2\r\r\n",
        "\xA0\x98\xFF\xFE",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF"
        "1;1\r\n",
        "\xEF\xBB\xBF\xD0\xAF\xED\xA0\x80\xC3(\xF0\x9F\x98\x80",
        "\xFF\xFE\x00\xD8\r\0\n\0"
        "1\0x",
        "\xFE\xFF\xD8\x3D\xDE\x00\0\r",
    };
    for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        for (int i = 0; i < 50; ++i) {
            std::string bytes = mark;
            const std::size_t length = random() % 40;
            for (std::size_t k = 0; k < length; ++k)
                bytes += static_cast<char>(random() % 4 == 0 ? "\r\n;1"[random() % 4] : random());
            files.push_back(bytes);
        }
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::u16string text = decodeCoordinateList(file);
        const std::string memo = memoBytesOfFile(file);
        EXPECT_EQ(memoTextOf(memo), text);
        EXPECT_EQ(memoTextLength(memo), text.size());
        EXPECT_LE(text.size(), memo.size()); // which the capacity check relies on
    }
    // An ASCII file is its own box bytes.
    EXPECT_EQ(memoBytesOfFile("1;1\n3;2\r"), "1;1\n3;2\r");
}

// The list of `text` parsed line by line on one core, as the component counts its lines.
CoordinateList parsedInOrder(std::string_view text) {
    CoordinateList list(u'.');
    forEachMemoLine(text, MemoLines::kLineLimit, [&list](auto line) { list.appendLine(line); });
    return list;
}

void expectSameList(const CoordinateList& actual, const CoordinateList& expected) {
    ASSERT_EQ(actual.lineCount(), expected.lineCount());
    EXPECT_EQ(actual.valueCount(), expected.valueCount());
    EXPECT_EQ(actual.firstFailingLine(), expected.firstFailingLine());
    EXPECT_EQ(actual.failure(), expected.failure());
    for (std::size_t line = 0; line < expected.lineCount(); ++line) {
        ASSERT_EQ(actual.kind(line), expected.kind(line)) << "line " << line;
        const std::size_t values =
            expected.kind(line) == LineKind::Circle ? 3 : expected.kind(line) == LineKind::Point ? 2 : 0;
        for (std::size_t i = 0; i < values; ++i)
            ASSERT_EQ(actual.values(line)[i], expected.values(line)[i]) << "line " << line;
    }
}

TEST(MemoBytes, ALongTextParsedInTwoHalvesIsTheListOfTheWholeText) {
    // A text of a MiB or more is cut at its first line feed from the middle on; the pieces that
    // stand around the cut (and whether a half has values or failures at all) must not show.
    const auto repeated = [](std::string_view piece, std::size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += piece;
        return text;
    };
    constexpr std::size_t kHalf = std::size_t{600} << 10;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"points and circles, CR LF", repeated("1.5;-2\r\n3;4;0.5\r\n\r\n", 2 * kHalf)},
        {"empty lines, then points", repeated("\r\n", kHalf + 7) + repeated("5;6\r\n", kHalf)},
        {"points, then empty lines", repeated("5;6\n", kHalf + 3) + repeated("\n", kHalf)},
        {"a failing line in each half", "x;1\r\n" + repeated("1;1\r\n", kHalf) + "2;y\r\n" + repeated("1;1\r\n", kHalf)},
        {"a failing line in the later half only",
         repeated("1;1\r\n", kHalf + 4096) + "2;y\r\n" + repeated("1;1\r\n", kHalf - 4096)},
        {"LF CR and lone CRs about the middle", repeated("7;7\r", kHalf) + "\n\r8;8\r" + repeated("9;9\r", kHalf)},
        {"lines that are not ASCII about the middle", repeated("1;2\r\n\xD1\x85;3\r\n4;\xE2\x88\x92" "5\r\n", 2 * kHalf)},
        {"one long line past the middle", repeated("1;1\r\n", 9) + std::string(2 * kHalf, ' ') + "\r\n2;2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.text.size(), std::size_t{1} << 20);
        CoordinateList halves = parseMemoBytes(c.text, u'.');
        CoordinateList inOrder = parsedInOrder(c.text);
        expectSameList(halves, inOrder);
        // The slots that the first half left unused between the halves' values count as unused, so
        // that edits, which pack the values once too many are unused, keep the list whole.
        std::vector<std::u16string> lines = linesOfText(memoTextOf(c.text));
        const auto edit = [&](std::size_t first, std::size_t removed, const std::vector<std::u16string>& added) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                        lines.begin() + static_cast<std::ptrdiff_t>(first + removed));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
            const auto lineText = [&](std::size_t i) { return lines.at(i); };
            halves.replaceLines(first, removed, added, lineText);
            inOrder.replaceLines(first, removed, added, lineText);
            expectSameList(halves, inOrder);
        };
        edit(0, 1, {u"7;7", u"8;8;1"});
        edit(lines.size() / 3, lines.size() / 3, {u"2;2"});
        edit(lines.size() - 1, 1, {u"9;9", u""});
    }
}

} // namespace
} // namespace skribel
