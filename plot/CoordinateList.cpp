/*
 * Keeps a parsed coordinate list as one kind per line in kinds_, a 32-bit slot per line in slots_,
 * and the point and circle values in values_. Appending parses a line, records its kind and its
 * slot, and adds its values at the end of values_; only the first failing line gets a message.
 * replaceLines leaves the replaced values in place as unused ones and parses the added lines into
 * new slots at the end. It packs values_ once it is sparse, which also renews the layout, and then
 * finds the first failing line again. figures() walks the lines before that failing line and turns
 * pen lifts into MoveTo or LineTo.
 */
#include "plot/CoordinateList.h"

#include "plot/ListLines.h"
#include "plot/NumberText.h"
#include "plot/Platform.h"
#include "text/Failure.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#if SKRIBEL_SSE2
#include <emmintrin.h>
#endif

namespace skribel {

namespace {

// Marks "no failing line"; firstFailingLine() turns it into lineCount(), because it is never below
// kinds_.size().
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

} // namespace

LineBreaksAndSemicolons countLineBreaksAndSemicolons(std::string_view text) {
    // Sixteen bytes a step with SSE2, as a list has a break or a semicolon every few bytes, too often
    // for memchr: each of the sixteen lanes counts its matches in a byte, summed before it can wrap.
    LineBreaksAndSemicolons count;
    std::size_t i = 0;
#if SKRIBEL_SSE2
    const __m128i breaks = _mm_set1_epi8('\n');
    const __m128i semicolons = _mm_set1_epi8(';');
    const auto sumOfLanes = [](__m128i lanes) {
        // Against zero, the sum of absolute differences adds the eight bytes of each half into
        // that half's 64-bit lane; each sum is at most 8 * 255 = 2040.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        // The low half's sum sits in the low 32 bits, and the high half's sum in 16-bit element 4.
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    while (i + 16 <= text.size()) {
        __m128i breakLanes = _mm_setzero_si128(), semicolonLanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && i + 16 <= text.size(); ++step, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            // A matching byte compares to 0xFF, which is -1, so subtracting it adds one to that
            // lane.
            breakLanes = _mm_sub_epi8(breakLanes, _mm_cmpeq_epi8(bytes, breaks));
            semicolonLanes = _mm_sub_epi8(semicolonLanes, _mm_cmpeq_epi8(bytes, semicolons));
        }
        count.breaks += sumOfLanes(breakLanes);
        count.semicolons += sumOfLanes(semicolonLanes);
    }
#endif
    // The tail of fewer than 16 bytes, or every byte when SSE2 is off.
    for (; i < text.size(); ++i) {
        count.breaks += text[i] == '\n';
        count.semicolons += text[i] == ';';
    }
    return count;
}

LineBreaksAndSemicolons countLineBreaksAndSemicolons(std::u16string_view text) {
    LineBreaksAndSemicolons count;
    for (const char16_t c : text) {
        count.breaks += c == u'\n';
        count.semicolons += c == u';';
    }
    return count;
}

std::uint64_t CoordinateList::Layout::next() {
    // Each call gets a distinct id, and the first is 1.
    static std::atomic<std::uint64_t> last{0}; // lists are made on more than one thread
    return ++last;
}

CoordinateList::CoordinateList() : CoordinateList(DecimalSeparator) {}

CoordinateList::CoordinateList(char16_t decimalSeparator) : firstFailing_(kNone), decimalSeparator_(decimalSeparator) {}

// Counting first lets one reservation do: "1;2\n3;4;5" has 1 break and 3 semicolons, so reserve(2,
// 3) gives room for min(6, 6) + 0 + 64 = 70 values.
CoordinateList::CoordinateList(std::u16string_view listText) : CoordinateList() {
    const LineBreaksAndSemicolons count = countLineBreaksAndSemicolons(listText);
    reserve(count.breaks + 1, count.semicolons);
    ListLines lines(listText);
    std::u16string_view line;
    while (lines.next(line)) appendLine(line);
}

void CoordinateList::packIfSparse() {
    // With 100 lines and 120 used values, packing starts only when more than 145 values are
    // unused.
    if (unusedValues_ <= valueCount() + kinds_.size() / 4) return;
    Values packed;
    packed.reserve(valueCount());
    for (std::size_t line = 0; line < kinds_.size(); ++line) {
        // Lines without values keep their old slot entries, which nothing reads.
        const auto count = static_cast<std::ptrdiff_t>(valuesOf(kinds_[line]));
        if (count == 0) continue;
        const std::uint32_t from = slots_[line];
        slots_[line] = static_cast<std::uint32_t>(packed.size());
        packed.insert(packed.end(), values_.begin() + from, values_.begin() + from + count);
    }
    values_ = std::move(packed);
    unusedValues_ = 0;
    // A fresh id tells keepers of per-slot data, such as ListScale, that slots have moved.
    layout_ = Layout();
}

void CoordinateList::reserve(std::size_t lines, std::size_t semicolons) {
    kinds_.reserve(lines);
    // Values come at most two per semicolon, so with no semicolon slots_ is left unreserved.
    if (semicolons > 0) slots_.reserve(lines);
    // Twice the semicolons and three per line are each an upper bound on the values; the smaller
    // one is used.
    values_.reserve(withSpareRoom(std::min(2 * semicolons, 3 * lines)));
}

void CoordinateList::appendLine(std::u16string_view line) { append(line); }

void CoordinateList::appendLine(std::string_view asciiLine) { append(asciiLine); }

template <typename Char>
void CoordinateList::append(std::basic_string_view<Char> line) {
    double values[3];
    const LineKind kind = parseListLine(line, decimalSeparator_, values);
    // The slot is values_.size() before the push, where this line's values will start.
    pushLine(kind, values_.size(), line);
    for (std::size_t i = 0; i < valuesOf(kind); ++i) values_.push_back(values[i]);
}

template <typename Char>
void CoordinateList::pushLine(LineKind kind, std::size_t slot, std::basic_string_view<Char> line) {
    // Keeps every slot within 32 bits.
    assert(kinds_.size() < kMaxLines && slot < kMaxLines * 3);
    kinds_.push_back(kind);
    if (!slots_.empty() || valuesOf(kind) > 0) {
        // Earlier lines get slot 0, so slots_ indexes match kinds_ indexes from here on.
        slots_.resize(kinds_.size() - 1); // none yet before the list's first values
        slots_.push_back(static_cast<std::uint32_t>(slot));
    }
    if (kind == LineKind::Failing && firstFailing_ == kNone) {
        firstFailing_ = kinds_.size() - 1;
        // Each character is widened to char16_t; for an ASCII line each byte becomes one unit.
        failure_ = failureOfListLine(std::u16string(line.begin(), line.end()), decimalSeparator_);
    }
}

// Instantiated here for both character types, so code outside this file can link to them.
template void CoordinateList::pushLine(LineKind, std::size_t, std::u16string_view);
template void CoordinateList::pushLine(LineKind, std::size_t, std::string_view);

void CoordinateList::replaceLines(std::size_t first, std::size_t removed, const std::vector<std::u16string>& added,
                                  const LineText& lineText) {
    assert(first + removed <= kinds_.size());
    assert(kinds_.size() - removed + added.size() <= kMaxLines);
    const std::size_t oldFailing = firstFailing_;
    // The replaced values stay in values_ until packIfSparse drops them.
    for (std::size_t line = first; line < first + removed; ++line) unusedValues_ += valuesOf(kinds_[line]);
    if (added.size() > removed) {
        const auto at = static_cast<std::ptrdiff_t>(first + removed);
        const std::size_t more = added.size() - removed;
        kinds_.insert(kinds_.begin() + at, more, LineKind::Ignored);
        if (!slots_.empty()) slots_.insert(slots_.begin() + at, more, 0);
    } else {
        const auto at = static_cast<std::ptrdiff_t>(first + added.size());
        const auto fewer = static_cast<std::ptrdiff_t>(removed - added.size());
        kinds_.erase(kinds_.begin() + at, kinds_.begin() + at + fewer);
        if (!slots_.empty()) slots_.erase(slots_.begin() + at, slots_.begin() + at + fewer);
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        double values[3];
        const std::size_t line = first + i;
        kinds_[line] = parseListLine(std::u16string_view(added[i]), decimalSeparator_, values);
        const std::size_t count = valuesOf(kinds_[line]);
        if (count == 0) continue;
        if (slots_.empty()) slots_.resize(kinds_.size()); // the list's first values
        // New values always go at the end, so no existing slot changes its value.
        slots_[line] = static_cast<std::uint32_t>(values_.size());
        for (std::size_t v = 0; v < count; ++v) values_.push_back(values[v]);
    }
    packIfSparse();

    // A failing line before the edit stays the first one; otherwise it is found from the edit on.
    if (oldFailing != kNone && oldFailing < first) return;
    const auto found = std::find(kinds_.begin() + static_cast<std::ptrdiff_t>(first), kinds_.end(), LineKind::Failing);
    if (found == kinds_.end()) {
        firstFailing_ = kNone;
        failure_.reset();
        return;
    }
    firstFailing_ = static_cast<std::size_t>(found - kinds_.begin());
    // The same line as before the edit, moved by it, keeps its message.
    if (firstFailing_ >= first + added.size() && oldFailing == firstFailing_ + removed - added.size()) return;
    // An added line's text comes from `added`; any other line's text comes from lineText, counted
    // after the edit.
    failure_ =
        failureOfListLine(firstFailing_ < first + added.size() ? added[firstFailing_ - first] : lineText(firstFailing_),
                          decimalSeparator_);
}

std::vector<Figure> CoordinateList::figures() const {
    std::vector<Figure> figures;
    // The pen starts up, so the first point only moves it.
    bool penUp = true;
    for (std::size_t line = 0; line < firstFailingLine(); ++line) {
        switch (kind(line)) {
        case LineKind::PenLift: penUp = true; break;
        case LineKind::Ignored: break;
        case LineKind::Point:
            figures.push_back(
                {penUp ? Figure::Kind::MoveTo : Figure::Kind::LineTo, values(line)[0], values(line)[1], 0.0});
            penUp = false;
            break;
        // A circle leaves the pen state as it was, so the next point still draws a segment from
        // the last one.
        case LineKind::Circle:
            figures.push_back({Figure::Kind::Circle, values(line)[0], values(line)[1], values(line)[2]});
            break;
        case LineKind::Failing: break;
        }
    }
    return figures;
}

void throwFirstFailure(const CoordinateList& list) {
    // Throws only when a message is stored, which is exactly when a line fails.
    if (list.failure()) throw Failure(*list.failure(), list.firstFailingLine());
}

} // namespace skribel
