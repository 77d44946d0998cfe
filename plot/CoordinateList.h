#pragma once
// The coordinate list parsed once into its figures, so that every paint draws it without reading the
// text again. Parsing depends on the text and on DecimalSeparator alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skribel {

// A point or a circle of the list, in units of the plane. The pen lifts are resolved into the kind: a
// point after the start or after an empty line moves the pen, any other point draws a segment to it.
struct Figure {
    enum class Kind : std::uint8_t { MoveTo, LineTo, Circle };
    Kind kind;
    double x, y;
    double r; // the radius, for a circle only
    friend bool operator==(const Figure&, const Figure&) = default;
};

class CoordinateList {
public:
    // Parses a memo's text, lines separated by '\n' (see MemoLines), with the current DecimalSeparator.
    // Each line is trimmed of characters of code 32 or less at both ends; empty lifts the pen, no ";"
    // is ignored, one ";" is a point x;y, more is a circle x;y;r (r takes the rest, ";" included).
    // Each piece goes through ParseDecimalText and is narrowed to a double before the next one.
    // Parsing stops at the first line that fails and keeps its message.
    explicit CoordinateList(std::u16string_view memoText);

    // The figures of the lines before the first failing one, in list order.
    const std::vector<Figure>& figures() const { return figures_; }
    // The message of the failing line, if one failed: the failure that ends a run after figures().
    const std::optional<std::u16string>& failure() const { return failure_; }
    // The number of the line, from 1, that figure i of figures() comes from; i == figures().size() is
    // the failing line, when one failed. For messages that name the line.
    std::uint32_t lineOf(std::size_t i) const { return i < figureLines_.size() ? figureLines_[i] : failureLine_; }
    // The DecimalSeparator the text was parsed with; once it differs, the list must be parsed again.
    char16_t decimalSeparator() const { return decimalSeparator_; }

private:
    std::vector<Figure> figures_;
    std::vector<std::uint32_t> figureLines_; // beside figures_, which stay small for the drawing loop
    std::optional<std::u16string> failure_;
    std::uint32_t failureLine_ = 0;
    char16_t decimalSeparator_;
};

// The parsed list of the memo's current text, kept between runs: it is parsed again only when the
// text was replaced or DecimalSeparator changed since, so it always equals a fresh parse.
class CoordinateListCache {
public:
    // Takes the memo's new text; parsing waits for the next parsed().
    void setText(std::u16string memoText);
    // The list of the last text, parsed with the current DecimalSeparator. The reference holds until
    // the next setText or parsed.
    const CoordinateList& parsed();

private:
    std::u16string text_;
    std::optional<CoordinateList> list_;
};

} // namespace skribel
