#include "check/MistakeWording.h"

#include "plot/ShortestText.h"

#include <array>
#include <string>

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
    Wording{MistakeCause::FailingLine, u"строка не рисуется: %m"},
    Wording{MistakeCause::SwappedXY, u"x и y переставлены: %p, а в ответе %q (строка %l ответа)"},
    Wording{MistakeCause::SignChanged, u"потерян или лишний знак минус: %p, а в ответе %q (строка %l ответа)"},
    Wording{MistakeCause::ExtraPoint, u"лишняя точка %p, её нет в ответе"},
    Wording{MistakeCause::MissingPoint, u"пропущена точка %q (строка %l ответа)"},
    Wording{MistakeCause::WrongRadius, u"неверный радиус окружности %p: %r, а в ответе %R (строка %l ответа)"},
    Wording{MistakeCause::JoinedStrokes, u"нет пустой строки перед точкой %p: два штриха соединены в один"},
    Wording{MistakeCause::BrokenStroke, u"лишняя пустая строка: отрезок %q – %o разорван (строка %l ответа)"},
    Wording{MistakeCause::ExtraSegment, u"отрезок к точке %p, которого нет в ответе"},
    Wording{MistakeCause::MissingSegment, u"нет отрезка %q – %o (строка %l ответа)"},
    Wording{MistakeCause::ExtraCircle, u"лишняя окружность %p, радиус %r"},
    Wording{MistakeCause::MissingCircle, u"нет окружности %q, радиус %R (строка %l ответа)"},
};

constexpr std::u16string_view kSummary = u"верно %1 из %2, лишних %3";
constexpr std::u16string_view kFailingAnswer = u"Ответ не рисуется: строка %1: %2";
constexpr std::u16string_view kEmptyAnswer = u"В ответе нет ни одной фигуры";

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
    const char* const end = shortestText(digits, digits + sizeof digits, v);
    std::u16string text;
    for (const char* c = digits; c != end; ++c) text += *c == '.' ? separator : static_cast<char16_t>(*c);
    return text;
}

std::u16string mistakeText(MistakeCause cause, const MistakeFacts& facts, char16_t separator) {
    std::u16string_view text;
    for (const Wording& wording : kWordings)
        if (wording.cause == cause) text = wording.text;
    return filledIn(text, [&](char16_t part) -> std::u16string {
        switch (part) {
        case u'm': return std::u16string(facts.failure);
        case u'p': return positionText(facts.point, separator);
        case u'q': return positionText(facts.answerPoint, separator);
        case u'o': return positionText(facts.otherPoint, separator);
        case u'r': return coordinateText(facts.radius, separator);
        case u'R': return coordinateText(facts.answerRadius, separator);
        case u'l': return numberText(facts.answerLine + 1);
        default: return u"%";
        }
    });
}

std::u16string summaryText(std::size_t right, std::size_t total, std::size_t extra) {
    return filledIn(kSummary, [&](char16_t part) {
        return numberText(part == u'1' ? right : part == u'2' ? total : extra);
    });
}

std::u16string failingAnswerText(std::size_t line, std::u16string_view message) {
    return filledIn(kFailingAnswer,
                    [&](char16_t part) { return part == u'1' ? numberText(line + 1) : std::u16string(message); });
}

std::u16string emptyAnswerText() { return std::u16string(kEmptyAnswer); }

} // namespace skribel
