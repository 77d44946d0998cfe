/*
 * Lets two threads parse two halves of one text into one shared values vector. The constructor
 * sizes that vector at two slots a semicolon. Each Half writes values from its own first slot
 * onward, and keeps its kinds and slots in a private CoordinateList. Once both halves are parsed,
 * join appends the later half's lines after the first's and hands the vector over whole.
 */
#include "plot/ListHalves.h"

#include <cassert>
#include <utility>

namespace skribel {

ListHalves::Half::Half(char16_t decimalSeparator, CoordinateList::Values& values, std::size_t firstSlot,
                       std::size_t endSlot)
    : lines_(decimalSeparator), values_(values), firstSlot_(firstSlot), endSlot_(endSlot), nextSlot_(firstSlot) {
    assert(firstSlot <= endSlot && endSlot <= values.size() && endSlot <= CoordinateList::kMaxLines * 3);
}

void ListHalves::Half::reserve(std::size_t lines, std::size_t semicolons) {
    lines_.kinds_.reserve(lines);
    // A line without a semicolon parses as a pen lift or ignored line with no values, so a half
    // with no semicolons needs no room for slots.
    if (semicolons > 0) lines_.slots_.reserve(lines);
}

void ListHalves::Half::appendLine(std::u16string_view line) { append(line); }

void ListHalves::Half::appendLine(std::string_view asciiLine) { append(asciiLine); }

template <typename Char>
void ListHalves::Half::append(std::basic_string_view<Char> line) {
    double values[3];
    const LineKind kind = parseListLine(line, lines_.decimalSeparator_, values);
    const std::size_t count = valuesOf(kind);
    assert(nextSlot_ + count <= endSlot_ && "a half has at most two values a semicolon");
    lines_.pushLine(kind, nextSlot_, line);
    // The two halves' slot ranges never overlap, so each thread writes the shared vector without a
    // lock.
    for (std::size_t i = 0; i < count; ++i) values_[nextSlot_++] = values[i];
}

namespace {

// Slots for the values of both halves, none of them written yet, and room to spare for the first
// edits of the whole list, as CoordinateList::reserve makes.
CoordinateList::Values unwrittenSlots(std::size_t slots, std::size_t room) {
    CoordinateList::Values values;
    values.reserve(room);
    values.resize(slots);
    return values;
}

} // namespace

// Example: 3 and 5 semicolons give 16 slots, the first half owning [0, 6) and the later [6, 16).
ListHalves::ListHalves(char16_t decimalSeparator, std::size_t firstSemicolons, std::size_t laterSemicolons)
    : values_(unwrittenSlots(2 * (firstSemicolons + laterSemicolons),
                             CoordinateList::withSpareRoom(2 * (firstSemicolons + laterSemicolons)))),
      first_(decimalSeparator, values_, 0, 2 * firstSemicolons),
      later_(decimalSeparator, values_, 2 * firstSemicolons, values_.size()) {}

CoordinateList ListHalves::join() && {
    CoordinateList& later = later_.lines_;
    assert(first_.lines_.kinds_.size() + later.kinds_.size() <= CoordinateList::kMaxLines);
    CoordinateList whole(std::move(first_.lines_));
    const std::size_t lineBase = whole.kinds_.size();
    // Taken before the later kinds are appended, so it reflects only the first half's lines.
    const bool firstFails = whole.firstFailingLine() < lineBase;
    whole.kinds_.insert(whole.kinds_.end(), later.kinds_.begin(), later.kinds_.end());
    if (!later.slots_.empty()) {
        whole.slots_.resize(lineBase); // the lines before had no values, if it was empty
        whole.slots_.insert(whole.slots_.end(), later.slots_.begin(), later.slots_.end());
    } else if (!whole.slots_.empty()) {
        whole.slots_.resize(whole.kinds_.size());
    }
    // Unused: what the first half left of its room and what lies before the later half's stretch.
    values_.resize(later_.nextSlot_);
    whole.values_ = std::move(values_);
    // Example: if the first half owns 6 slots but writes 4, 2 stay unused.
    whole.unusedValues_ = later_.firstSlot_ - first_.nextSlot_;
    if (!firstFails && later.firstFailingLine() < later.lineCount()) {
        whole.firstFailing_ = lineBase + later.firstFailing_;
        whole.failure_ = std::move(later.failure_);
    }
    return whole;
}

} // namespace skribel
