// A list kept between redraws keeps its scaled coordinates while the scale holds: after every change
// of scale, origin, separator or text, its picture and failure must be those of a list parsed afresh.

#include "plot/CoordinateList.h"
#include "plot/ListScale.h"
#include "plot/Picture.h"
#include "tests/plot/CanvasTesting.h"
#include "tests/plot/DecimalSeparatorScope.h"
#include "text/Failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace skribel {
namespace {

std::u16string joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? u"\n" : u"") + lines[i];
    return text;
}

// What one redraw gave: the pixels, the failure and the line it names.
struct Drawn {
    std::vector<std::uint32_t> pixels;
    std::optional<std::u16string> failure;
    std::optional<std::size_t> line; // the list line that failed
};

// A redraw's grid fields and window: a resize with auto-centring changes only the client size.
struct View {
    std::u16string scale = u"20";
    bool autoCentre = false;
    std::u16string cx = u"500", cy = u"400";
    std::int32_t clientWidth = 1073, clientHeight = 784;
};

// Drawn with `scale` as the window keeps it for its redraws, or as a single drawing without one.
Drawn drawn(const View& view, const CoordinateList& list, ListScale* scale = nullptr) {
    PixelBuffer raster(791, 765, 0);
    Drawn result;
    try {
        drawPicture({view.cx, view.cy, view.scale, view.autoCentre, view.clientWidth, view.clientHeight, 282}, list,
                    raster.canvas, nullptr, scale);
    } catch (const Failure& failure) {
        result.failure = failure.message();
        result.line = failure.listLine();
    }
    result.pixels = std::move(raster.pixels);
    return result;
}

// The kept list, redrawn with the scaled values kept in `scale`, against a fresh parse of `lines`
// drawn once, both in `view`.
void expectFresh(const View& view, const CoordinateList& kept, ListScale& scale,
                 const std::vector<std::u16string>& lines) {
    const Drawn fresh = drawn(view, CoordinateList(joined(lines)));
    const Drawn again = drawn(view, kept, &scale);
    EXPECT_EQ(again.failure, fresh.failure);
    EXPECT_EQ(again.line, fresh.line);
    EXPECT_TRUE(again.pixels == fresh.pixels) << "the kept list's pixels differ from a fresh parse's";
}

// Circles of one radius among segments, and a point whose scaled x fails at s = 20 but not at s = 1
// or s = 2 (1e18 * 20 lies beyond 2^63).
const std::vector<std::u16string> kLines = {u"-3;-3", u"2;1;1.5", u"4;-2", u"",       u"-5;4",    u"1;1;1.5",
                                            u"6;3",   u"x",       u"7;-5", u"2e17;0", u"3;3;1.5", u"-2;5"};

TEST(KeptListRedraw, ScaleAndOriginChangesDrawWhatAFreshParseDraws) {
    DecimalSeparatorScope separator(u'.');
    const CoordinateList kept(joined(kLines));
    ListScale scale;
    const View steps[] = {
        {},
        {.cx = u"300", .cy = u"200"},                                                  // the origin alone moves
        {.scale = u"10"},                                                              // a new scale
        {.scale = u"50", .cx = u"-20"},                                                // both
        {.scale = u"20", .autoCentre = true},                                          // and back, centred
        {.scale = u"20", .autoCentre = true, .clientWidth = 900, .clientHeight = 600}, // a resize
        {.scale = u"-7"},
        {.scale = u"100"},       // 2e17 * 100 fails: the picture stops before that line
        {.scale = u"1"},         // and it fits again
        {.scale = u"2 0"},       // a grid setting that fails: nothing of the list
        {.scale = u"100000000"}, // pixel sums that wrap
    };
    for (const View& view : steps) {
        SCOPED_TRACE(std::string(view.scale.begin(), view.scale.end()) + " at " +
                     std::string(view.cx.begin(), view.cx.end()) + (view.autoCentre ? " centred" : ""));
        expectFresh(view, kept, scale, kLines);
    }
}

TEST(KeptListRedraw, AnEditAfterARedrawIsDrawnAtTheSameScale) {
    DecimalSeparatorScope separator(u'.');
    std::vector<std::u16string> lines = kLines;
    CoordinateList kept(joined(lines));
    ListScale scale;
    struct Edit {
        std::size_t first, removed;
        std::vector<std::u16string> added;
    };
    const Edit edits[] = {
        {0, 1, {u"-4;-4"}},                          // a moved first point
        {3, 1, {}},                                  // a pen lift taken out: two polylines join
        {2, 0, {u"1e19;0"}},                         // a line whose scaled value fails at every scale but 0
        {2, 1, {}},                                  // and out again
        {5, 2, {u"9;9;2", u""}},                     // a circle of another radius, a pen lift
        {static_cast<std::size_t>(-1), 0, {u"5;5"}}, // appended at the end
    };
    const View view;
    expectFresh(view, kept, scale, lines);
    for (const Edit& edit : edits) {
        const std::size_t first = std::min(edit.first, lines.size());
        SCOPED_TRACE(first);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(first + edit.removed));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), edit.added.begin(), edit.added.end());
        kept.replaceLines(first, edit.removed, edit.added, [&](std::size_t i) { return lines.at(i); });
        expectFresh(view, kept, scale, lines);
    }
    // The lines typed again in reverse order, twice: the values of the replaced lines come to
    // outweigh the others, and the values are packed with their scaled ones.
    for (int round = 0; round < 2; ++round) {
        std::reverse(lines.begin(), lines.end());
        for (std::size_t i = 0; i < lines.size(); ++i)
            kept.replaceLines(i, 1, {lines[i]}, [&](std::size_t j) { return lines.at(j); });
        expectFresh(view, kept, scale, lines);
    }
}

TEST(KeptListRedraw, ACopyEditedApartDrawsItsOwnTextAndLeavesTheOriginal) {
    DecimalSeparatorScope separator(u'.');
    const CoordinateList original(joined(kLines));
    ListScale scale; // one for both lists, as the window's stays when its list is replaced
    const View view;
    expectFresh(view, original, scale, kLines);
    expectFresh(view, original, scale, kLines); // its scaled values are kept, and must not be taken for the copy's
    CoordinateList copy = original;
    std::vector<std::u16string> edited = kLines;
    edited[0] = u"8;8";
    copy.replaceLines(0, 1, {edited[0]}, [&](std::size_t i) { return edited.at(i); });
    expectFresh(view, copy, scale, edited);
    expectFresh(view, original, scale, kLines);
}

TEST(KeptListRedraw, ANewSeparatorGivesANewParseThatDrawsAfresh) {
    // The window parses its list again when the separator changes; "1.5" turns from a number into a
    // failing line under ",", and "1,5" the other way.
    const std::vector<std::u16string> lines = {u"0;0", u"1.5;2", u"3;1,5", u"4;4"};
    std::optional<DecimalSeparatorScope> separator;
    separator.emplace(u'.');
    CoordinateList kept(joined(lines));
    ListScale scale;
    const View view;
    expectFresh(view, kept, scale, lines);
    separator.reset();
    separator.emplace(u',');
    kept = CoordinateList(joined(lines));
    expectFresh(view, kept, scale, lines);
    EXPECT_EQ(drawn(view, kept).line, 1u);
}

} // namespace
} // namespace skribel
