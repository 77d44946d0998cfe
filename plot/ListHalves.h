#pragma once
// A text parsed in two halves at once, on two threads, into one list (plot/ListBytesParse.h). Each
// half keeps its lines' kinds and slots in a list of its own, but writes their values straight into
// the whole list's: the first half from slot 0 on, the later half after as many slots as the first
// can fill, two a semicolon. join() then makes one list without a copy of any value.

#include "plot/CoordinateList.h"

#include <cstddef>
#include <string_view>

namespace skribel {

class ListHalves {
    // Two lines, as a core may fetch its neighbour with each.
    static constexpr std::size_t kCacheLine = 128;

public:
    // Each half on cache lines of its own: the two threads write their halves' counters at every
    // line, and on one line they would take it from each other's core at every write.
    class alignas(kCacheLine) Half {
    public:
        // Makes room for the lines of the half (or more), as CoordinateList::reserve does.
        void reserve(std::size_t lines, std::size_t semicolons);
        // Parses the half's next line, as CoordinateList::appendLine does.
        void appendLine(std::u16string_view line);
        void appendLine(std::string_view asciiLine);

    private:
        friend class ListHalves;
        Half(char16_t decimalSeparator, CoordinateList::Values& values, std::size_t firstSlot, std::size_t endSlot);
        template <typename Char>
        void append(std::basic_string_view<Char> line);

        CoordinateList lines_; // the half's kinds, slots and first failure; no values of its own
        CoordinateList::Values& values_;
        std::size_t firstSlot_, endSlot_, nextSlot_;
    };

    // Two halves of a text, of `firstSemicolons` and `laterSemicolons` semicolons, parsed with
    // `decimalSeparator`. Each half is parsed on one thread; the two need nothing from each other.
    ListHalves(char16_t decimalSeparator, std::size_t firstSemicolons, std::size_t laterSemicolons);
    ListHalves(const ListHalves&) = delete;
    ListHalves& operator=(const ListHalves&) = delete;

    Half& first() { return first_; }
    Half& later() { return later_; }

    // The list of the whole text, the first half's lines followed by the later half's, once both are
    // parsed. The slots that the first half left between its values and the later half's are unused.
    CoordinateList join() &&;

private:
    CoordinateList::Values values_; // made before the halves, which write into it
    Half first_, later_;
};

} // namespace skribel
