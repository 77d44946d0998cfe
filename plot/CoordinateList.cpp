#include "plot/CoordinateList.h"

#include "plot/MemoLines.h"
#include "plot/NumberText.h"
#include "plot/ScaledValue.h"
#include "text/Failure.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

#include <emmintrin.h>

namespace skribel {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// The room a list made for a text of `values` values has: with room to spare for the first edits,
// which would otherwise copy every value once. Room that is never written costs no memory: the
// system backs a page only once it is touched.
std::size_t withSpareRoom(std::size_t values) { return values + values / 8 + 64; }
// Values are found by 32-bit slots: with at most this many lines, values_ (three a line and fewer
// unused ones) stays below 2^32 entries. The list box holds at most 2^26 units.
constexpr std::size_t kMaxLines = std::size_t{1} << 30;

template <typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> line) {
    while (!line.empty() && line.front() <= Char(' ')) line.remove_prefix(1);
    while (!line.empty() && line.back() <= Char(' ')) line.remove_suffix(1);
    return line;
}

// A piece's value as a double; a value that converts but lies beyond the double range fails here.
// A loop, not find(): for bytes that would be a call of memchr, which costs more than a short line.
template <typename Char>
std::size_t semicolonIn(std::basic_string_view<Char> text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == Char(';')) return i;
    return text.npos;
}

template <typename Char>
double pieceValue(std::basic_string_view<Char> piece, char16_t separator) {
    const double value = static_cast<double>(ParseDecimalText(piece, separator));
    if (std::isinf(value)) throw Failure(u"Floating point overflow");
    return value;
}

// A point's or a circle's line of plain decimals and ";" alone, nothing around them: its kind, with
// x, y and r in values, as the full reading gives them; nullopt for any other line. Such a line is
// at most 59 bytes long, never one that the line limit cuts.
std::optional<LineKind> plainLine(std::string_view line, char16_t separator, double* values) {
    std::size_t at = 0;
    for (int piece = 0; piece < 3; ++piece) {
        const std::size_t read = readPlainDecimal(line.substr(at), separator, values[piece]);
        if (read == 0) return std::nullopt;
        at += read;
        if (at == line.size()) {
            if (piece == 0) return std::nullopt;
            return piece == 1 ? LineKind::Point : LineKind::Circle;
        }
        if (line[at] != ';') return std::nullopt;
        ++at;
    }
    return std::nullopt;
}

// The kind of a line, with x, y and r in values; throws the Failure of its first failing piece.
template <typename Char>
LineKind parseLine(std::basic_string_view<Char> line, char16_t separator, double* values) {
    if constexpr (std::is_same_v<Char, char>) {
        if (!line.empty() && isPlainSeparator(separator)) // empty lines are many in some lists
            if (const std::optional<LineKind> kind = plainLine(line, separator, values)) return *kind;
    }
    line = trimmed(line.substr(0, std::min(line.size(), MemoLines::kLineLimit)));
    if (line.empty()) return LineKind::PenLift;
    const std::size_t firstSemicolon = semicolonIn(line);
    if (firstSemicolon == line.npos) return LineKind::Ignored;
    const std::basic_string_view<Char> a = line.substr(0, firstSemicolon);
    const std::basic_string_view<Char> rest = line.substr(firstSemicolon + 1);
    const std::size_t secondSemicolon = semicolonIn(rest);
    if (secondSemicolon == rest.npos) {
        values[0] = pieceValue(a, separator);
        values[1] = pieceValue(rest, separator);
        return LineKind::Point;
    }
    values[0] = pieceValue(a, separator);
    values[1] = pieceValue(rest.substr(0, secondSemicolon), separator);
    values[2] = pieceValue(rest.substr(secondSemicolon + 1), separator);
    return LineKind::Circle;
}

std::u16string failureOf(std::u16string_view line, char16_t separator) {
    double values[3];
    try {
        parseLine(line, separator, values);
    } catch (const Failure& failure) {
        return failure.message();
    }
    assert(false && "the line was parsed as failing");
    return {};
}

} // namespace

LineBreaksAndSemicolons countLineBreaksAndSemicolons(std::string_view text) {
    // Sixteen bytes a step, as a list has a break or a semicolon every few bytes, too often for
    // memchr: each of the sixteen lanes counts its matches in a byte, summed before it can wrap.
    LineBreaksAndSemicolons count;
    const __m128i breaks = _mm_set1_epi8('\n');
    const __m128i semicolons = _mm_set1_epi8(';');
    const auto sumOfLanes = [](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    std::size_t i = 0;
    while (i + 16 <= text.size()) {
        __m128i breakLanes = _mm_setzero_si128(), semicolonLanes = _mm_setzero_si128();
        for (int step = 0; step < 255 && i + 16 <= text.size(); ++step, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            breakLanes = _mm_sub_epi8(breakLanes, _mm_cmpeq_epi8(bytes, breaks));
            semicolonLanes = _mm_sub_epi8(semicolonLanes, _mm_cmpeq_epi8(bytes, semicolons));
        }
        count.breaks += sumOfLanes(breakLanes);
        count.semicolons += sumOfLanes(semicolonLanes);
    }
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

CoordinateList::CoordinateList() : CoordinateList(DecimalSeparator) {}

CoordinateList::CoordinateList(char16_t decimalSeparator) : firstFailing_(kNone), decimalSeparator_(decimalSeparator) {}

CoordinateList::CoordinateList(char16_t decimalSeparator, Values& values, std::size_t firstSlot, std::size_t endSlot)
    : CoordinateList(decimalSeparator) {
    assert(firstSlot <= endSlot && endSlot <= values.size() && endSlot <= kMaxLines * 3);
    partValues_ = &values;
    partFirst_ = firstSlot;
    partEnd_ = endSlot;
    partSlot_ = firstSlot;
}

CoordinateList::CoordinateList(std::u16string_view memoText) : CoordinateList() {
    const LineBreaksAndSemicolons count = countLineBreaksAndSemicolons(memoText);
    reserve(count.breaks + 1, count.semicolons);
    MemoLines lines(memoText);
    std::u16string_view line;
    while (lines.next(line)) appendLine(line);
}

template <typename Char>
std::optional<std::u16string> CoordinateList::parseInto(std::size_t index, std::basic_string_view<Char> line) {
    double values[3];
    try {
        kinds_[index] = parseLine(line, decimalSeparator_, values);
    } catch (const Failure& failure) {
        kinds_[index] = LineKind::Failing;
        return failure.message();
    }
    const std::size_t count = valuesOf(kinds_[index]);
    if (count > 0) {
        if (slots_.size() != kinds_.size()) slots_.resize(kinds_.size()); // the list's first values
        if (partValues_ != nullptr) {
            assert(partSlot_ + count <= partEnd_ && "a part has at most two values a semicolon");
            slots_[index] = static_cast<std::uint32_t>(partSlot_);
            for (std::size_t i = 0; i < count; ++i) (*partValues_)[partSlot_++] = values[i];
            return std::nullopt;
        }
        slots_[index] = static_cast<std::uint32_t>(values_.size());
        for (std::size_t i = 0; i < count; ++i) values_.push_back(values[i]);
        if (keptScale_) {
            scaled_.resize(values_.size());
            outOfRange_.resize(values_.size());
            keepScaled(slots_[index], count);
        }
    }
    return std::nullopt;
}

bool CoordinateList::scaleInto(std::uint32_t slot, std::size_t count, std::int32_t* out) const {
    bool inRange = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::int32_t> value = scaledValueIfInRange(*scale_, values_[slot + i]);
        out[i] = value.value_or(0);
        inRange = inRange && value;
    }
    return inRange;
}

void CoordinateList::keepScaled(std::uint32_t slot, std::size_t count) const {
    outOfRange_[slot] = !scaleInto(slot, count, &scaled_[slot]);
}

void CoordinateList::scaleFor(std::int32_t s) const {
    if (scale_ == s) {
        if (keptScale_) return;
        keptScale_ = true;
        // As much room as the values have, so that the edits that they make room for copy none.
        scaled_.reserve(values_.capacity());
        outOfRange_.reserve(values_.capacity());
        scaled_.assign(values_.size(), 0);
        outOfRange_.assign(values_.size(), false);
        for (std::size_t line = 0; line < kinds_.size(); ++line) {
            const std::size_t count = valuesOf(kinds_[line]);
            if (count > 0) keepScaled(slots_[line], count);
        }
        return;
    }
    scale_ = s;
    keptScale_ = false;
    scaled_ = {};
    outOfRange_ = {};
}

void CoordinateList::packIfSparse() {
    if (unusedValues_ <= valueCount() + kinds_.size() / 4) return;
    Values packed;
    std::vector<std::int32_t> packedScaled;
    std::vector<bool> packedOutOfRange;
    packed.reserve(valueCount());
    if (keptScale_) {
        packedScaled.reserve(valueCount());
        packedOutOfRange.reserve(valueCount());
    }
    for (std::size_t line = 0; line < kinds_.size(); ++line) {
        const auto count = static_cast<std::ptrdiff_t>(valuesOf(kinds_[line]));
        if (count == 0) continue;
        const std::uint32_t from = slots_[line];
        slots_[line] = static_cast<std::uint32_t>(packed.size());
        packed.insert(packed.end(), values_.begin() + from, values_.begin() + from + count);
        if (keptScale_) {
            packedScaled.insert(packedScaled.end(), scaled_.begin() + from, scaled_.begin() + from + count);
            packedOutOfRange.insert(packedOutOfRange.end(), outOfRange_.begin() + from,
                                    outOfRange_.begin() + from + count);
        }
    }
    values_ = std::move(packed);
    scaled_ = std::move(packedScaled);
    outOfRange_ = std::move(packedOutOfRange);
    unusedValues_ = 0;
}

void CoordinateList::reserve(std::size_t lines, std::size_t semicolons) {
    kinds_.reserve(lines);
    if (semicolons > 0) slots_.reserve(lines);
    if (partValues_ != nullptr) return; // its values have their room already
    values_.reserve(withSpareRoom(std::min(2 * semicolons, 3 * lines)));
}

CoordinateList::Values CoordinateList::valuesForParts(std::size_t slots) {
    Values values;
    values.reserve(withSpareRoom(slots));
    values.resize(slots);
    return values;
}

void CoordinateList::appendLine(std::u16string_view line) { append(line); }

void CoordinateList::appendLine(std::string_view asciiLine) { append(asciiLine); }

template <typename Char>
void CoordinateList::append(std::basic_string_view<Char> line) {
    assert(kinds_.size() < kMaxLines);
    kinds_.push_back(LineKind::Ignored);
    if (!slots_.empty()) slots_.push_back(0);
    std::optional<std::u16string> failure = parseInto(kinds_.size() - 1, line);
    if (failure && firstFailing_ == kNone) {
        firstFailing_ = kinds_.size() - 1;
        failure_ = std::move(failure);
    }
}

CoordinateList CoordinateList::joinParts(CoordinateList&& first, CoordinateList&& later, Values&& values) {
    assert(first.partValues_ == &values && later.partValues_ == &values);
    assert(first.decimalSeparator_ == later.decimalSeparator_);
    assert(first.partFirst_ == 0 && first.partEnd_ <= later.partFirst_ && later.partEnd_ <= values.size());
    assert(first.kinds_.size() + later.kinds_.size() <= kMaxLines);
    CoordinateList whole(std::move(first));
    const std::size_t lineBase = whole.kinds_.size();
    whole.kinds_.insert(whole.kinds_.end(), later.kinds_.begin(), later.kinds_.end());
    if (!later.slots_.empty()) {
        whole.slots_.resize(lineBase); // the lines before had no values, if it was empty
        whole.slots_.insert(whole.slots_.end(), later.slots_.begin(), later.slots_.end());
    } else if (!whole.slots_.empty()) {
        whole.slots_.resize(whole.kinds_.size());
    }
    // Unused: what the first part left of its room and what lies before the later part's stretch.
    values.resize(later.partSlot_);
    whole.values_ = std::move(values);
    whole.unusedValues_ = later.partFirst_ - whole.partSlot_;
    whole.partValues_ = nullptr;
    if (whole.firstFailing_ == kNone && later.firstFailing_ != kNone) {
        whole.firstFailing_ = lineBase + later.firstFailing_;
        whole.failure_ = std::move(later.failure_);
    }
    return whole;
}

void CoordinateList::replaceLines(std::size_t first, std::size_t removed, const std::vector<std::u16string>& added,
                                  const LineText& lineText) {
    assert(first + removed <= kinds_.size());
    assert(kinds_.size() - removed + added.size() <= kMaxLines);
    const std::size_t oldFailing = firstFailing_;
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
    std::optional<std::u16string> firstAddedFailure;
    for (std::size_t i = 0; i < added.size(); ++i) {
        std::optional<std::u16string> failure = parseInto(first + i, std::u16string_view(added[i]));
        if (failure && !firstAddedFailure) firstAddedFailure = std::move(failure);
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
    if (firstFailing_ < first + added.size()) {
        failure_ = std::move(firstAddedFailure);
    } else if (oldFailing != firstFailing_ + removed - added.size()) {
        // A line after the edit that an earlier failure hid: its message is read now.
        failure_ = failureOf(lineText(firstFailing_), decimalSeparator_);
    }
}

std::vector<Figure> CoordinateList::figures() const {
    std::vector<Figure> figures;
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
        case LineKind::Circle:
            figures.push_back({Figure::Kind::Circle, values(line)[0], values(line)[1], values(line)[2]});
            break;
        case LineKind::Failing: break;
        }
    }
    return figures;
}

void throwFirstFailure(const CoordinateList& list) {
    if (list.failure()) throw Failure(*list.failure(), list.firstFailingLine());
}

} // namespace skribel
