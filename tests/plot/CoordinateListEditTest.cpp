// The list kept per line through random edits: after each one it must be what a fresh parse of the
// whole text gives, figures, pen lifts and the first failing line with its message included.

#include "plot/CoordinateList.h"
#include "tests/plot/DecimalSeparatorScope.h"

#include <gtest/gtest.h>

#include <random>

namespace skribel {
namespace {

std::u16string joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += u'\n';
        text += lines[i];
    }
    return text;
}

// Lines of every kind, failing ones in both pieces and of both messages among them.
const std::u16string kPool[] = {u"1;1",   u"",        u"abc", u"2.5;3", u"x;1", u"1;2;3",  u"1;2;",   u" ",
                                u"0;0;1", u"1e400;1", u";",   u"-3;4",  u"7;y", u"\u00A0", u"\t5;5\t"};

std::u16string randomLine(std::mt19937& random) {
    return kPool[std::uniform_int_distribution<std::size_t>(0, std::size(kPool) - 1)(random)];
}

TEST(CoordinateListEdits, AfterEveryRandomEditTheListIsAFreshParse) {
    DecimalSeparatorScope separator(u'.');
    std::mt19937 random(13);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::u16string> lines(1 + random() % 12);
        for (auto& line : lines) line = randomLine(random);
        CoordinateList kept(joined(lines));
        while (kept.lineCount() < lines.size()) kept.appendLine(u""); // a final empty line is a line too
        for (int edit = 0; edit < 60; ++edit) {
            const std::size_t first = random() % (lines.size() + 1);
            const std::size_t removed = random() % (std::min<std::size_t>(3, lines.size() - first) + 1);
            std::vector<std::u16string> added(random() % 4);
            for (auto& line : added) line = randomLine(random);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                        lines.begin() + static_cast<std::ptrdiff_t>(first + removed));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
            kept.replaceLines(first, removed, added, [&](std::size_t i) { return lines.at(i); });

            const std::u16string text = joined(lines);
            SCOPED_TRACE(std::string(text.begin(), text.end()));
            const CoordinateList fresh(text);
            ASSERT_EQ(kept.lineCount(), lines.size());
            ASSERT_EQ(kept.figures(), fresh.figures());
            ASSERT_EQ(kept.failure(), fresh.failure());
            ASSERT_EQ(kept.firstFailingLine() < kept.lineCount(), fresh.failure().has_value());
        }
    }
}

TEST(CoordinateListEdits, AFailureHiddenBehindAnEarlierOneIsReadWhenThatOneIsMended) {
    // The second failing line's message was never needed while the first one stood before it.
    DecimalSeparatorScope separator(u'.');
    std::vector<std::u16string> lines = {u"1;1", u"a;1", u"2;2", u"1;b"};
    CoordinateList list(joined(lines));
    EXPECT_EQ(list.failure(), u"'a' is not a valid floating point value");
    lines[1] = u"";
    list.replaceLines(1, 1, {u""}, [&](std::size_t i) { return lines.at(i); });
    EXPECT_EQ(list.failure(), u"'b' is not a valid floating point value");
    EXPECT_EQ(list.firstFailingLine(), 3u);
    EXPECT_EQ(list.figures(), (std::vector<Figure>{{Figure::Kind::MoveTo, 1, 1, 0}, {Figure::Kind::MoveTo, 2, 2, 0}}));
}

} // namespace
} // namespace skribel
