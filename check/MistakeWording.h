#pragma once
// The words of a check, for a teacher: each cause of a mistake, the summary of a list, and why an
// answer cannot be used. All of them stand in one table in MistakeWording.cpp.

#include "check/DrawnFigures.h"
#include "check/LineFault.h"
#include "check/ListComparison.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace skribel {

// What a mistake's text is made of; which parts a cause uses, its row in the table says.
struct MistakeFacts {
    std::u16string_view text;            // %m: words made elsewhere (a line's fault, a whole picture)
    PlanePosition point{};               // %p: the list's point or circle centre
    PlanePosition answerPoint{};         // %q: the answer's point or circle centre
    PlanePosition otherPoint{};          // %o: the answer's segment's other end
    double radius = 0, answerRadius = 0; // %r, %R
    std::size_t answerLine = 0;          // %l: of the answer, from 0 (shown from 1)
    std::size_t listLine = 0;            // %n: of the list, from 0 (shown from 1)
};

std::u16string mistakeText(MistakeCause cause, const MistakeFacts& facts, char16_t separator);

// The words of an unread line's fault: "не число: (−2".
std::u16string lineFaultText(const LineFaultFound& found);

// The parts of a whole-picture mistake, from the pupil's list to the answer: the answer's point is
// scale * mapped(p) + shift, where mapped swaps or mirrors.
struct WholePictureMove {
    bool swapped = false, mirroredX = false, mirroredY = false;
    double scale = 1;
    PlanePosition shift{0, 0};
};
// "весь рисунок сдвинут на 1 вправо", "во всех точках x и y переставлены", ... joined.
std::u16string wholePictureText(const WholePictureMove& move, char16_t separator);

// "верно 7 из 9, лишних 1"
std::u16string summaryText(std::size_t right, std::size_t total, std::size_t extra);

// The failures of an answer that cannot be checked against: one that fails at `line` (from 0) with
// `message`, and one that draws no figure.
std::u16string failingAnswerText(std::size_t line, std::u16string_view message);
std::u16string emptyAnswerText();

// A coordinate as the list would spell it: the shortest text that reads back as the same double, with
// `separator` for the decimal point.
std::u16string coordinateText(double v, char16_t separator);

} // namespace skribel
