// A text parsed in two halves, on two cores, gives the list of a parse of the whole text in one pass.

#include "plot/ListHalves.h"

#include "plot/ListBytes.h"
#include "plot/ListBytesParse.h"
#include "plot/ListLines.h"
#include "tests/plot/ListTextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace skribel {
namespace {

// The list of `text` parsed line by line on one core, as the component counts its lines.
CoordinateList parsedInOrder(std::string_view text) {
    CoordinateList list(u'.');
    forEachListLine(text, ListLines::kLineLimit, [&list](auto line) { list.appendLine(line); });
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

TEST(ListBytesParse, ALongTextParsedInTwoHalvesIsTheListOfTheWholeText) {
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
        CoordinateList halves = parseListBytes(c.text, u'.');
        CoordinateList inOrder = parsedInOrder(c.text);
        expectSameList(halves, inOrder);
        // The slots that the first half left unused between the halves' values count as unused, so
        // that edits, which pack the values once too many are unused, keep the list whole.
        std::vector<std::u16string> lines = linesOfText(listTextOf(c.text));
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

TEST(ListHalves, TwoHalvesCutAtAnyBreakJoinIntoTheListOfTheWholeText) {
    // The builder alone, on short texts cut at each of their line breaks in turn: the halves' lines,
    // values and first failure (in either half, or in both) join into what a one-pass parse gives,
    // and the joined list takes edits as that one does.
    const std::string texts[] = {
        "1;1\n2;2;0.5\n\n3;3",
        "x;1\n1;1\n2;y",
        "\n\n1;1\n",
        "1;1\n\n\n",
        "note\n1;2;3\n;\n4;4",
        "1;1\n2;2\n3;x\n4;4\n5;y",
        "\xD1\x85;1\n2;2\n3;3",
    };
    for (const std::string& text : texts) {
        for (std::size_t cut = text.find('\n'); cut != text.npos; cut = text.find('\n', cut + 1)) {
            SCOPED_TRACE(text.substr(0, cut) + " | " + text.substr(cut + 1));
            const std::string_view first = std::string_view(text).substr(0, cut);
            const std::string_view later = std::string_view(text).substr(cut + 1);
            const LineBreaksAndSemicolons firstCount = countLineBreaksAndSemicolons(first);
            const LineBreaksAndSemicolons laterCount = countLineBreaksAndSemicolons(later);
            ListHalves halves(u'.', firstCount.semicolons, laterCount.semicolons);
            halves.first().reserve(firstCount.breaks + 1, firstCount.semicolons);
            halves.later().reserve(laterCount.breaks + 1, laterCount.semicolons);
            forEachListLine(first, ListLines::kLineLimit, [&](auto line) { halves.first().appendLine(line); });
            forEachListLine(later, ListLines::kLineLimit, [&](auto line) { halves.later().appendLine(line); });
            CoordinateList joined = std::move(halves).join();
            CoordinateList inOrder = parsedInOrder(text);
            expectSameList(joined, inOrder);

            std::vector<std::u16string> lines = linesOfText(listTextOf(text));
            const auto lineText = [&](std::size_t i) { return lines.at(i); };
            lines[0] = u"";
            joined.replaceLines(0, 1, {u""}, lineText);
            inOrder.replaceLines(0, 1, {u""}, lineText);
            expectSameList(joined, inOrder);
        }
    }
}

} // namespace
} // namespace skribel
