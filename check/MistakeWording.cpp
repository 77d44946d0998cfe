/*
 * Turns the causes of a check's mistakes, a line's fault, a whole-picture move and a list's counts
 * into the teacher's Russian words. Each public function picks a template, either by finding its
 * cause's or fault's row in a table or by taking a fixed constant, and hands it to filledIn with a
 * lambda that maps each escape letter to text. Coordinates go through coordinateText, so every
 * number is spelled the way the list would spell it, with the list's decimal separator. The
 * whole-picture text is built from separate parts that are joined by ", ".
 */
#include "check/MistakeWording.h"

#include "plot/ShortestText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace skribel {

namespace {

struct Wording {
    MistakeCause cause;
    std::u16string_view text;
};

// The one table of a check's words. In a text: %m the failure's message, %p the list's point, %q the
// answer's point, %o the answer's other point, %r the list's radius, %R the answer's, %l the answer's
// line.
constexpr std::array kWordings{
    Wording{MistakeCause::EmptyList, u"%m"},
    Wording{MistakeCause::CommaPairs, u"точки записаны через запятую, а нужна точка с запятой"},
    Wording{MistakeCause::WholePicture, u"%m"},
    Wording{MistakeCause::FailingLine, u"%m"},
    Wording{MistakeCause::SwappedXY, u"x и y переставлены: %p, а в ответе %q (строка %l ответа)"},
    Wording{MistakeCause::SignChanged, u"потерян или лишний знак минус: %p, а в ответе %q (строка %l ответа)"},
    Wording{MistakeCause::WrongPoint, u"%p, а в ответе %q"},
    Wording{MistakeCause::ExtraPoint, u"лишняя точка %p, её нет в ответе"},
    Wording{MistakeCause::MissingPoint, u"пропущена точка %q (строка %l ответа)"},
    Wording{MistakeCause::WrongRadius, u"неверный радиус окружности %p: %r, а в ответе %R (строка %l ответа)"},
    Wording{MistakeCause::ListStops, u"список кончается на строке %n"},
    Wording{MistakeCause::JoinedStrokes, u"нет пустой строки перед точкой %p: два штриха соединены в один"},
    Wording{MistakeCause::BrokenStroke, u"лишняя пустая строка: отрезок %q – %o разорван (строка %l ответа)"},
    Wording{MistakeCause::ExtraSegment, u"отрезок к точке %p, которого нет в ответе"},
    Wording{MistakeCause::MissingSegment, u"нет отрезка %q – %o (строка %l ответа)"},
    Wording{MistakeCause::ExtraCircle, u"лишняя окружность %p, радиус %r"},
    Wording{MistakeCause::MissingCircle, u"нет окружности %q, радиус %R (строка %l ответа)"},
};

struct FaultWording {
    LineFault fault;
    std::u16string_view text; // %t: the piece
};
// Each row here uses only %t, and lineFaultText fills every escape, whatever its letter, with the
// line's piece.
constexpr std::array kFaultWordings{
    FaultWording{LineFault::NotANumber, u"не число: %t"},
    FaultWording{LineFault::FullStopForComma, u"точка вместо запятой: %t"},
    FaultWording{LineFault::CommaForFullStop, u"запятая вместо точки: %t"},
    FaultWording{LineFault::MissingNumber, u"пропущено число: %t"},
    FaultWording{LineFault::TrailingSemicolon, u"лишняя точка с запятой в конце: %t"},
    FaultWording{LineFault::TooLarge, u"слишком большое число: %t"},
    FaultWording{LineFault::TooLargeToDraw, u"числа слишком велики для рисунка: %t"},
};

// The parts of a whole-picture mistake; %a an amount, %d a direction.
constexpr std::u16string_view kWholeSwapped = u"во всех точках x и y переставлены";
constexpr std::u16string_view kWholeMirroredX = u"во всех точках у x потерян или лишний знак минус";
constexpr std::u16string_view kWholeMirroredY = u"во всех точках у y потерян или лишний знак минус";
constexpr std::u16string_view kWholeMirroredBoth = u"во всех точках у x и у y потерян или лишний знак минус";
// Here %t is the word for "times": the lambda in wholePictureText gives the amount for %a and
// "раза" or "раз" for any other letter.
constexpr std::u16string_view kWholeLarger = u"весь рисунок увеличен в %a %t";
constexpr std::u16string_view kWholeSmaller = u"весь рисунок уменьшен в %a %t";
// "в 2 раза", "в 5 раз", "в 1,5 раза"
constexpr std::u16string_view kTimesFew = u"раза", kTimesMany = u"раз";
constexpr std::u16string_view kWholeShifted = u"весь рисунок сдвинут";
constexpr std::u16string_view kShiftPart = u" на %a %d";
constexpr std::u16string_view kRight = u"вправо", kLeft = u"влево", kUp = u"вверх", kDown = u"вниз";

constexpr std::u16string_view kSummary = u"верно %1 из %2, лишних %3";
constexpr std::u16string_view kFailingAnswer = u"Ответ не рисуется: строка %1: %2";
constexpr std::u16string_view kEmptyAnswer = u"В ответе нет ни одной фигуры";

// std::to_string yields only ASCII digits, so widening each char to char16_t keeps the text
// unchanged.
std::u16string numberText(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string positionText(PlanePosition p, char16_t separator) {
    return coordinateText(p.x, separator) + u";" + coordinateText(p.y, separator);
}

// `text` with each "%" and the character after it replaced by what `part` gives for that character.
template <typename Part>
std::u16string filledIn(std::u16string_view text, const Part& part) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The letter after "%" is consumed by ++i. A "%" that ends the text has no letter, so it
        // is copied as it stands.
        if (text[i] == u'%' && i + 1 < text.size()) {
            out += part(text[++i]);
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::u16string coordinateText(double v, char16_t separator) {
    char digits[32];
    // shortestText returns the end of what it wrote, and the loop stops there, so no terminator is
    // read. The "." it writes becomes the list's separator; for example, 1.5 with ',' gives "1,5".
    const char* const end = shortestText(digits, digits + sizeof digits, v);
    std::u16string text;
    for (const char* c = digits; c != end; ++c) text += *c == '.' ? separator : static_cast<char16_t>(*c);
    return text;
}

std::u16string mistakeText(MistakeCause cause, const MistakeFacts& facts, char16_t separator) {
    std::u16string_view text;
    // The last matching row wins. A cause with no row leaves text empty, so the result is an empty
    // string.
    for (const Wording& wording : kWordings)
        if (wording.cause == cause) text = wording.text;
    return filledIn(text, [&](char16_t part) -> std::u16string {
        switch (part) {
        case u'm': return std::u16string(facts.text);
        case u'n': return numberText(facts.listLine + 1);
        case u'p': return positionText(facts.point, separator);
        case u'q': return positionText(facts.answerPoint, separator);
        case u'o': return positionText(facts.otherPoint, separator);
        case u'r': return coordinateText(facts.radius, separator);
        case u'R': return coordinateText(facts.answerRadius, separator);
        case u'l': return numberText(facts.answerLine + 1);
        // An unknown letter gives a bare "%" and drops the letter, so "%x" becomes "%".
        default: return u"%";
        }
    });
}

std::u16string lineFaultText(const LineFaultFound& found) {
    std::u16string_view text;
    for (const FaultWording& wording : kFaultWordings)
        if (wording.fault == found.fault) text = wording.text;
    return filledIn(text, [&](char16_t) { return found.piece; });
}

std::u16string wholePictureText(const WholePictureMove& move, char16_t separator) {
    std::vector<std::u16string> parts;
    if (move.swapped) parts.emplace_back(kWholeSwapped);
    // When both axes are mirrored, one combined part is added, not two separate ones.
    if (move.mirroredX && move.mirroredY) {
        parts.emplace_back(kWholeMirroredBoth);
    } else if (move.mirroredX || move.mirroredY) {
        parts.emplace_back(move.mirroredX ? kWholeMirroredX : kWholeMirroredY);
    }
    // The pupil's picture is the answer's taken back: scaled by 1 / scale, then moved by -shift / scale.
    if (move.scale != 1) {
        // The answer's point is scale times the pupil's, so the pupil's picture is larger when
        // scale < 1. For example, scale 0.5 makes it larger by 1 / 0.5 = 2, which reads "весь
        // рисунок увеличен в 2 раза".
        const bool larger = move.scale < 1;
        const double amount = larger ? 1 / move.scale : move.scale;
        const auto whole = static_cast<long long>(amount);
        // Amounts that are not whole take "раза", as in "в 1,5 раза". Whole amounts ending in 2 to
        // 4 also take it, except those ending in 12 to 14. For example, 2 and 22 give "раза",
        // while 5, 12 and 112 give "раз".
        const bool few = static_cast<double>(whole) != amount ||
                         (whole % 10 >= 2 && whole % 10 <= 4 && (whole % 100 < 12 || whole % 100 > 14));
        parts.push_back(filledIn(larger ? kWholeLarger : kWholeSmaller, [&](char16_t p) {
            return p == u'a' ? coordinateText(amount, separator) : std::u16string(few ? kTimesFew : kTimesMany);
        }));
    }
    // The pupil's shift undoes the answer's: for shift (-1, 3) with scale 1, dx = 1 and dy = -3,
    // which reads "сдвинут на 1 вправо и на 3 вниз". Adding 0.0 turns a -0.0 into +0.0.
    const double dx = -move.shift.x / move.scale + 0.0, dy = -move.shift.y / move.scale + 0.0;
    if (dx != 0 || dy != 0) {
        std::u16string shifted(kWholeShifted);
        const auto part = [&](double by, std::u16string_view positive, std::u16string_view negative) {
            if (by == 0) return;
            // The text only grows past the bare prefix once one direction has been written, so "
            // и" goes before the second direction only.
            if (shifted.size() > kWholeShifted.size()) shifted += u" и";
            shifted += filledIn(kShiftPart, [&](char16_t p) {
                // The amount is printed without its sign because the direction word already
                // carries it.
                return p == u'a' ? coordinateText(std::fabs(by), separator)
                                 : std::u16string(by > 0 ? positive : negative);
            });
        };
        part(dx, kRight, kLeft);
        part(dy, kUp, kDown);
        parts.push_back(std::move(shifted));
    }
    std::u16string text;
    // When the move is the identity, no part is added and the result is empty.
    for (const std::u16string& part : parts) text += (text.empty() ? u"" : u", ") + part;
    return text;
}

std::u16string summaryText(std::size_t right, std::size_t total, std::size_t extra) {
    return filledIn(kSummary, [&](char16_t part) {
        // %1 is right and %2 is total; any other letter gives extra.
        return numberText(part == u'1' ? right : part == u'2' ? total : extra);
    });
}

std::u16string failingAnswerText(std::size_t line, std::u16string_view message) {
    return filledIn(kFailingAnswer,
                    [&](char16_t part) { return part == u'1' ? numberText(line + 1) : std::u16string(message); });
}

std::u16string emptyAnswerText() { return std::u16string(kEmptyAnswer); }

} // namespace skribel
