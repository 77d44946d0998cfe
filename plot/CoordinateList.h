#pragma once
// The coordinate list parsed line by line and kept so, so that every paint draws it without reading
// the text again and an edit parses again only the lines it touched: each line's kind, and the
// values of its point or circle. Parsing depends on a line's text and on the list's decimal
// separator alone (plot/ListLine.h).

#include "plot/DefaultInitAllocator.h"
#include "plot/ListLine.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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
    // Parses a list's text, lines separated by '\n' (see ListLines), with the current DecimalSeparator.
    explicit CoordinateList(std::u16string_view listText);

    // Makes room for `lines` lines that hold `semicolons` semicolons in all, so that a big list is not
    // copied while it grows: a point or a circle has at most two values a semicolon.
    void reserve(std::size_t lines, std::size_t semicolons);
    // Parses one more line at the end; only its first ListLines::kLineLimit units are read.
    void appendLine(std::u16string_view line);
    // The same for a line of ASCII characters, given as its bytes.
    void appendLine(std::string_view asciiLine);

    // An edit of the list: its lines [first, first + removed) have become `added`, parsed here with the
    // list's separator. When the first failing line is then one the edit did not add, and not the one
    // before the edit either (an earlier failure hid it), lineText gives its text (the lines are
    // counted after the edit).
    void replaceLines(std::size_t first, std::size_t removed, const std::vector<std::u16string>& added,
                      const LineText& lineText);

    std::size_t lineCount() const { return kinds_.size(); }
    LineKind kind(std::size_t line) const { return kinds_[line]; }
    // x and y of a point, x, y and r of a circle.
    const double* values(std::size_t line) const { return &values_[slot(line)]; }
    // How many values the points and circles of the list hold: two a point, three a circle.
    std::size_t valueCount() const { return values_.size() - unusedValues_; }
    // The first failing line, or lineCount() when none fails.
    std::size_t firstFailingLine() const { return firstFailing_ < kinds_.size() ? firstFailing_ : kinds_.size(); }

    // The figures of the lines before the first failing one, in list order.
    std::vector<Figure> figures() const;
    // The message of the first failing line, if one fails: the failure that ends a run after figures().
    // It is worked out from that line's text when the line becomes the first failing one.
    const std::optional<std::u16string>& failure() const { return failure_; }
    // The separator the list is parsed with; once DecimalSeparator differs, it must be parsed again.
    char16_t decimalSeparator() const { return decimalSeparator_; }

    // The slots of the values, for what keeps something for each value (ListScale): where a point's
    // or a circle's values start, all the slots (replaced lines' ones among them) and their room.
    std::uint32_t slot(std::size_t line) const {
        assert(kinds_[line] == LineKind::Point || kinds_[line] == LineKind::Circle);
        return slots_[line];
    }
    std::span<const double> slotValues() const { return values_; }
    std::size_t slotRoom() const { return values_.capacity(); }
    // Stays the same while every slot keeps its value and new values take new slots; another list, a
    // copy, and a packing of the values each have a layout of their own.
    std::uint64_t slotLayout() const { return layout_.id; }

private:
    friend class ListHalves; // fills a list from two halves parsed at once

    // A layout number that no other list has; a copy takes a new one, and a move leaves one behind.
    struct Layout {
        std::uint64_t id = next();
        Layout() = default;
        Layout(const Layout&) {}
        Layout(Layout&& other) noexcept : id(other.id) { other.id = next(); }
        Layout& operator=(const Layout&) {
            id = next();
            return *this;
        }
        Layout& operator=(Layout&& other) noexcept {
            id = other.id;
            other.id = next();
            return *this;
        }
        static std::uint64_t next();
    };

    // Values are found by 32-bit slots: with at most this many lines, values_ (three a line and fewer
    // unused ones) stays below 2^32 entries. The list box holds at most 2^26 units.
    static constexpr std::size_t kMaxLines = std::size_t{1} << 30;
    // The room for a text of `values` values: with room to spare for the first edits, which would
    // otherwise copy every value once. Room that is never written costs no memory: the system backs
    // a page only once it is touched.
    static std::size_t withSpareRoom(std::size_t values) { return values + values / 8 + 64; }

    template <typename Char>
    void append(std::basic_string_view<Char> line);
    // Appends a line of `kind` whose values start at `slot`; a first failing line takes its message
    // from `line`.
    template <typename Char>
    void pushLine(LineKind kind, std::size_t slot, std::basic_string_view<Char> line);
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
    Layout layout_;
    std::size_t firstFailing_;
    std::optional<std::u16string> failure_;
    char16_t decimalSeparator_;
};

// Throws the failure of the list's first failing line, carrying that line, when a line fails: what
// stops a drawing, after the lines before it, and a worksheet, before anything.
void throwFirstFailure(const CoordinateList& list);

} // namespace skribel
