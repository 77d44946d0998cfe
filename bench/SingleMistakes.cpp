// How often the check names a pupil's single mistake at its line: five pictures traced as a teacher
// traces them (outlines that close on their first point, strokes that share nodes), and for each of
// them every single mistake a pupil makes at every line: x and y swapped, a sign lost or added, an
// extra point, a point skipped. A mistake is found when the check gives at most two messages and one
// of them names that cause at that line. Prints the share found for each kind, and with --misses the
// lists of those it did not find. Not a timed benchmark: its figures are in docs/classroom.md.

#include "check/ListComparison.h"
#include "plot/NumberText.h"
#include "trace/TracedList.h"
#include "text/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace skribel {
namespace {

using Inside = std::function<bool(double x, double y)>; // x, y in [0, 100), y downward

// Samples `inside` on a 400 x 400 grid, mapping pixel (c, r) to (c * 100 / 400, r * 100 / 400), so
// pixel (200, 100) tests (50, 25); pixels inside are set to 0 and the rest keep the value
// GreyImage starts with.
GreyImage pictureOf(const Inside& inside) {
    constexpr std::int32_t kSide = 400;
    GreyImage image(kSide, kSide);
    for (std::int32_t r = 0; r < kSide; ++r)
        for (std::int32_t c = 0; c < kSide; ++c)
            if (inside(c * 100.0 / kSide, r * 100.0 / kSide)) image.at(c, r) = 0;
    return image;
}

// Half-open box: left and top edges count as inside, right and bottom do not, so adjacent boxes
// never share a pixel.
bool inBox(double x, double y, double l, double t, double r, double b) { return x >= l && x < r && y >= t && y < b; }

// One answer picture; `points` and `width` become the first two fields of the fit that turns its
// trace into the teacher's list.
struct Answer {
    const char* name;
    Inside inside;
    std::int32_t width;
    std::size_t points;
};

const Answer kAnswers[] = {
    {"ring",
     [](double x, double y) {
         // An annulus around (50, 50) between radii 22 and 40, which traces to an outer and an
         // inner outline.
         const double d = std::hypot(x - 50, y - 50);
         return d < 40 && d > 22;
     },
     36, 80},
    {"house",
     [](double x, double y) {
         // A wall rectangle 20..80 by 45..90 with two rectangular openings cut out, under a
         // triangular roof whose half-width grows 1.1 per unit down from its apex at y = 15,
         // reaching 33 at y = 45.
         const bool walls = inBox(x, y, 20, 45, 80, 90) && !inBox(x, y, 30, 55, 45, 70) && !inBox(x, y, 55, 60, 70, 90);
         const bool roof = y >= 15 && y < 45 && std::fabs(x - 50) < (y - 15) * 1.1;
         return walls || roof;
     },
     32, 120},
    {"star",
     [](double x, double y) {
         const double angle = std::atan2(y - 50, x - 50), radius = std::hypot(x - 50, y - 50);
         // The radius limit runs from 18 to 46; |cos(2.5 a)| repeats every 2π/5, giving five
         // lobes, and the shift by π/2 puts one at angle -π/2, straight up because y points down.
         return radius < 18 + 28 * std::pow(std::fabs(std::cos(2.5 * (angle + std::numbers::pi / 2))), 3);
     },
     36, 90},
    {"fish",
     [](double x, double y) {
         // An ellipse centred at (42, 50) with semi-axes 32 and 22, a triangular tail from x = 68,
         // and a round hole of radius 4 at (25, 44).
         const bool body = std::pow((x - 42) / 32, 2) + std::pow((y - 50) / 22, 2) < 1;
         const bool tail = x > 68 && x < 95 && std::fabs(y - 50) < (x - 68) * 0.9;
         const bool eye = std::hypot(x - 25, y - 44) < 4;
         return (body || tail) && !eye;
     },
     40, 120},
    {"frames",
     [](double x, double y) {
         // A hollow square and a solid rectangle that touch along x = 55 for y from 40 to 55, so
         // the two outlines share nodes there.
         return (inBox(x, y, 10, 10, 55, 55) && !inBox(x, y, 20, 20, 45, 45)) || inBox(x, y, 55, 40, 90, 90);
     },
     30, 80},
};

// The order indexes both `tallies` and `kKindNames`.
enum class Kind { Swap, Sign, Extra, Skip };
constexpr const char* kKindNames[] = {"x and y swapped", "sign lost or added", "extra point", "point skipped"};

struct Point {
    double x, y;
};

// Lines that parseListLine does not class as a point, such as the blank lines between strokes,
// return false and leave `p` unchanged.
bool isPoint(const std::u16string& line, Point& p) {
    double values[3];
    if (parseListLine(line, u',', values) != LineKind::Point) return false;
    p = {values[0], values[1]};
    return true;
}

std::u16string pointLine(double x, double y) {
    // Writes the integer part, and ",5" for any fraction: 2.5 gives "2,5"; for -0.5 the cast
    // yields "0", so the "-" is added by hand to get "-0,5".
    const auto text = [](double v) {
        std::string digits = std::to_string(static_cast<long long>(v));
        if (v != std::floor(v))
            digits = (v < 0 && v > -1 ? "-" : "") + std::to_string(static_cast<long long>(v)) + ",5";
        return std::u16string(digits.begin(), digits.end());
    };
    return text(x) + u";" + text(y);
}

// Every line, the last included, ends with a newline.
std::u16string joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines) text += line + u"\n";
    return text;
}

struct Tally {
    std::size_t tried = 0, found = 0;
};

// Whether the check names the mistake: at most two messages, one of them of a cause in `causes`
// at one of `lines`.
bool named(const ListComparison& result, std::initializer_list<MistakeCause> causes,
           std::initializer_list<std::size_t> lines) {
    // More than two messages counts as not found even when one of them names the right cause.
    if (result.mistakes.size() > 2) return false;
    for (const Mistake& m : result.mistakes)
        for (const MistakeCause cause : causes)
            for (const std::size_t line : lines)
                if (m.cause == cause && m.line == line) return true;
    return false;
}

int run(bool showMisses) {
    // Set before any list is built here, since pointLine writes the comma as the decimal
    // separator.
    DecimalSeparator = u',';
    Tally tallies[4];
    for (const Answer& answerPicture : kAnswers) {
        const GridOutlines grid = fitTrace(tracePicture(pictureOf(answerPicture.inside)),
                                           {answerPicture.points, answerPicture.width, GridStep::Whole});
        const std::vector<std::u16string> lines = listLinesOf(grid, u',');
        const CoordinateList answer(joined(lines));
        // Counts the attempt and passes `found` through so the caller can report a miss.
        const auto check = [&](Kind kind, bool found) {
            Tally& tally = tallies[static_cast<int>(kind)];
            ++tally.tried;
            tally.found += found;
            return found;
        };
        const auto report = [&](Kind kind, std::size_t line, const std::vector<std::u16string>& pupil,
                                const ListComparison& result) {
            if (!showMisses) return;
            // Line numbers are printed one-based.
            std::printf("--- %s, %s at line %zu\n", answerPicture.name, kKindNames[static_cast<int>(kind)], line + 1);
            for (std::size_t i = 0; i < pupil.size(); ++i) std::printf("%3zu  %s\n", i + 1, encodeUtf8(pupil[i]).c_str());
            for (const Mistake& m : result.mistakes) std::printf("  %zu: %s\n", m.line + 1, encodeUtf8(m.text).c_str());
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Point p;
            if (!isPoint(lines[i], p)) continue;
            // The point ends its stroke when it is the last line or the next line is blank.
            const bool strokeEnd = i + 1 == lines.size() || lines[i + 1].empty();
            const auto compare = [&](const std::vector<std::u16string>& pupil) {
                return compareLists(answer, CoordinateList(joined(pupil)), 20,
                                    [&](std::size_t line) { return pupil[line]; });
            };
            using enum MistakeCause;
            // Swapping equal coordinates would leave the line unchanged, so (3;3) gets no swap
            // mistake.
            if (p.x != p.y) {
                std::vector<std::u16string> pupil = lines;
                pupil[i] = pointLine(p.y, p.x);
                const ListComparison result = compare(pupil);
                if (!check(Kind::Swap, named(result, {SwappedXY}, {i}))) report(Kind::Swap, i, pupil, result);
            }
            if (p.x != 0 || p.y != 0) {
                std::vector<std::u16string> pupil = lines;
                // Negates x when it is nonzero, otherwise y: (0;4) becomes (0;-4); the origin is
                // skipped above since it has no sign to change.
                pupil[i] = p.x != 0 ? pointLine(-p.x, p.y) : pointLine(p.x, -p.y);
                const ListComparison result = compare(pupil);
                if (!check(Kind::Sign, named(result, {SignChanged}, {i}))) report(Kind::Sign, i, pupil, result);
            }
            {
                std::vector<std::u16string> pupil = lines;
                // The extra point lies one right and two down from p, so it never repeats p; at a
                // stroke's end it lengthens the stroke, which is why an extra segment is accepted
                // there too.
                pupil.insert(pupil.begin() + static_cast<std::ptrdiff_t>(i) + 1, pointLine(p.x + 1, p.y + 2));
                const ListComparison result = compare(pupil);
                const bool found = strokeEnd ? named(result, {ExtraPoint, ExtraSegment}, {i + 1})
                                             : named(result, {ExtraPoint}, {i + 1});
                if (!check(Kind::Extra, found)) report(Kind::Extra, i + 1, pupil, result);
            }
            {
                std::vector<std::u16string> pupil = lines;
                pupil.erase(pupil.begin() + static_cast<std::ptrdiff_t>(i));
                const ListComparison result = compare(pupil);
                const bool found = named(result, {MissingPoint, MissingSegment}, {i, i > 0 ? i - 1 : 0});
                if (!check(Kind::Skip, found)) report(Kind::Skip, i, pupil, result);
            }
        }
    }
    std::printf("%-20s %8s %8s %8s\n", "kind", "tried", "named", "share");
    for (int k = 0; k < 4; ++k) {
        const Tally& t = tallies[k];
        std::printf("%-20s %8zu %8zu %7.1f%%\n", kKindNames[k], t.tried, t.found,
                    t.tried ? 100.0 * static_cast<double>(t.found) / static_cast<double>(t.tried) : 0.0);
    }
    return 0;
}

} // namespace
} // namespace skribel

// Only an exact "--misses" as the first argument turns on the lists of misses.
int main(int argc, char** argv) { return skribel::run(argc > 1 && std::strcmp(argv[1], "--misses") == 0); }
