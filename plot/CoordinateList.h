#pragma once
// The coordinate list parsed line by line and kept so, so that every paint draws it without reading
// the text again and an edit parses again only the lines it touched. Parsing depends on a line's
// text and on the list's decimal separator alone.

#include "plot/DefaultInitAllocator.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// What one line of the list is. Each line is trimmed of characters of code 32 or less at both ends;
// empty lifts the pen, no ";" is ignored, one ";" is a point x;y, more is a circle x;y;r (r takes the
// rest, ";" included). Each piece goes through ParseDecimalText and is narrowed to a double before
// the next one; a line whose piece fails is a failing line.
enum class LineKind : std::uint8_t { PenLift, Ignored, Point, Circle, Failing };

// The '\n' and the ';' of a text, for CoordinateList::reserve.
struct LineBreaksAndSemicolons {
    std::size_t breaks = 0, semicolons = 0;
};
LineBreaksAndSemicolons countLineBreaksAndSemicolons(std::string_view text);
LineBreaksAndSemicolons countLineBreaksAndSemicolons(std::u16string_view text);

class CoordinateList {
public:
    // The text of line `index` of the list as it stands now, for the message of a failing line.
    using LineText = std::function<std::u16string(std::size_t index)>;
    // The values of the points and circles, by slot.
    using Values = std::vector<double, DefaultInitAllocator<double>>;

    // An empty list, no lines yet, whose lines are parsed with the current DecimalSeparator.
    CoordinateList();
    // The same with `decimalSeparator`, for a parse that must not read DecimalSeparator (another
    // thread's).
    explicit CoordinateList(char16_t decimalSeparator);
    // Parses a memo's text, lines separated by '\n' (see MemoLines), with the current DecimalSeparator.
    explicit CoordinateList(std::u16string_view memoText);

    // For a text parsed in two parts at once, on two threads: a list of one part, whose lines it
    // keeps, while their values go into `values` at the slots [firstSlot, endSlot), which the other
    // part's list does not touch. A part of n semicolons needs 2n slots. joinParts makes the two one
    // list; until then a part is only parsed.
    CoordinateList(char16_t decimalSeparator, Values& values, std::size_t firstSlot, std::size_t endSlot);
    // Values for such parts: `slots` slots, none of them touched yet, and room to spare for the first
    // edits of the whole list, as reserve() makes.
    static Values valuesForParts(std::size_t slots);
    // The list of a whole text from the parts before and after a line break of it, parsed with the
    // same separator into `values`: the slots between the first part's values and the later part's
    // are unused.
    static CoordinateList joinParts(CoordinateList&& first, CoordinateList&& later, Values&& values);

    // Makes room for `lines` lines that hold `semicolons` semicolons in all, so that a big list is not
    // copied while it grows: a point or a circle has at most two values a semicolon.
    void reserve(std::size_t lines, std::size_t semicolons);
    // Parses one more line at the end; only its first MemoLines::kLineLimit units are read.
    void appendLine(std::u16string_view line);
    // The same for a line of ASCII characters, given as its bytes.
    void appendLine(std::string_view asciiLine);

    // An edit of the list: its lines [first, first + removed) have become `added`, parsed here with the
    // list's separator. lineText gives the lines of the list after the edit, for a failing line whose
    // message is not known yet.
    void replaceLines(std::size_t first, std::size_t removed, const std::vector<std::u16string>& added,
                      const LineText& lineText);

    std::size_t lineCount() const { return kinds_.size(); }
    LineKind kind(std::size_t line) const { return kinds_[line]; }
    // x and y of a point, x, y and r of a circle.
    const double* values(std::size_t line) const {
        assert(kinds_[line] == LineKind::Point || kinds_[line] == LineKind::Circle);
        return &values_[slots_[line]];
    }
    // How many values the points and circles of the list hold: two a point, three a circle.
    std::size_t valueCount() const { return values_.size() - unusedValues_; }
    // The first failing line, or lineCount() when none fails.
    std::size_t firstFailingLine() const { return firstFailing_ < kinds_.size() ? firstFailing_ : kinds_.size(); }

    // The figures of the lines before the first failing one, in list order.
    std::vector<Figure> figures() const;
    // The message of the first failing line, if one fails: the failure that ends a run after figures().
    const std::optional<std::u16string>& failure() const { return failure_; }
    // The separator the list is parsed with; once DecimalSeparator differs, it must be parsed again.
    char16_t decimalSeparator() const { return decimalSeparator_; }

    // Makes scaledValues() those of scale s. The values are scaled as they are drawn the first time
    // at s, and kept from the second drawing at s on, so a single drawing (a batch's) stores nothing
    // and a redraw at another origin scales nothing. Edits keep them, scaling what they add. Not for
    // two threads at once: a call may change what the list keeps.
    void scaleFor(std::int32_t s) const;
    // After scaleFor(s): S(x), S(y) of a point, S(x), S(y), S(r) of a circle, the kept ones or worked
    // out into `scratch`; nullptr when one of them lies outside the signed 64-bit range.
    const std::int32_t* scaledValues(std::size_t line, std::int32_t (&scratch)[3]) const {
        assert(kinds_[line] == LineKind::Point || kinds_[line] == LineKind::Circle);
        const std::uint32_t slot = slots_[line];
        if (!keptScale_) return scaleInto(slot, valuesOf(kinds_[line]), scratch) ? scratch : nullptr;
        return outOfRange_[slot] ? nullptr : &scaled_[slot];
    }

private:
    // Parses `line` into kinds_ and values_ at `index`; returns the message when it fails.
    template <typename Char>
    std::optional<std::u16string> parseInto(std::size_t index, std::basic_string_view<Char> line);
    template <typename Char>
    void append(std::basic_string_view<Char> line);
    static std::size_t valuesOf(LineKind kind) {
        return kind == LineKind::Circle ? 3 : kind == LineKind::Point ? 2 : 0;
    }
    // Scales the `count` values at `slot` by scale_ into `out`; false when one lies out of range.
    bool scaleInto(std::uint32_t slot, std::size_t count, std::int32_t* out) const;
    // Scales the `count` values at `slot` into scaled_ and outOfRange_.
    void keepScaled(std::uint32_t slot, std::size_t count) const;
    // Packs values_ once the values of replaced lines outweigh the rest, so that edits cost what they
    // change, amortised, and the unused values stay fewer than the used ones and a quarter of the lines.
    void packIfSparse();

    // Only points and circles keep values, so a list costs five bytes a line, and one without a
    // point or a circle (empty lines, say) one byte.
    std::vector<LineKind> kinds_;
    // Where a point's or a circle's values start in values_, a slot a line; none at all until a line
    // has values.
    std::vector<std::uint32_t> slots_;
    Values values_; // x, y of a point, x, y, r of a circle; replaced lines' ones unused
    std::size_t unusedValues_ = 0;
    // A part's values (see the constructor): where they go, its stretch and the next slot in it.
    Values* partValues_ = nullptr;
    std::size_t partFirst_ = 0, partEnd_ = 0, partSlot_ = 0;
    std::size_t firstFailing_ = 0;
    std::optional<std::u16string> failure_;
    char16_t decimalSeparator_;
    // The scale of the latest drawing, and whether its scaled values are kept: S of each entry of
    // values_, and at each point's and circle's slot whether one of its values lies out of range (a
    // bit an entry: a million points keep 8 MB of scaled values and 0.25 MB of these).
    mutable std::optional<std::int32_t> scale_;
    mutable bool keptScale_ = false;
    mutable std::vector<std::int32_t> scaled_;
    mutable std::vector<bool> outOfRange_;
};

// Throws the failure of the list's first failing line, carrying that line, when a line fails: what
// stops a drawing, after the lines before it, and a worksheet, before anything.
void throwFirstFailure(const CoordinateList& list);

} // namespace skribel
