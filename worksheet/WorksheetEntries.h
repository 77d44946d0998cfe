#pragma once
// The coordinate list as pupils read it on a worksheet: one entry per point or circle, numbered, and
// "СТОП" where the pen lifts.

#include "plot/CoordinateList.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace skribel {

struct WorksheetEntry {
    int number; // 1, 2, ... for points and circles; 0 for a pen lift
    std::u16string text;
    friend bool operator==(const WorksheetEntry&, const WorksheetEntry&) = default;
};

// A number as the worksheet prints it: the shortest digits that give the value back, the decimal
// separator in place of the point, the minus sign U+2212 for a negative value, "0" for zero of either
// sign; exponent form only below 10^-4 in magnitude.
std::u16string worksheetNumberText(double value, char16_t decimalSeparator);

// A number as the list's line writes it, as the worksheet prints it: the piece without its blanks,
// the list's separator as `decimalSeparator`, "-" as the minus sign U+2212; the digits the pupil is
// to copy, whatever double they make.
std::u16string worksheetPieceText(std::u16string_view piece, char16_t listSeparator, char16_t decimalSeparator);

// The entries of figures in order: "(x; y)" for a point, "(x; y) r = r" for a circle, "СТОП" before
// each polyline but the first and after the last. Circles neither end nor start a polyline, as in
// the picture.
std::vector<WorksheetEntry> worksheetEntries(std::span<const Figure> figures, char16_t decimalSeparator);
// The entries of the list's figures, each number in the digits of its line (lineText gives a line's
// text); without lineText, as worksheetNumberText writes its value.
std::vector<WorksheetEntry> worksheetEntries(const CoordinateList& list, char16_t decimalSeparator,
                                             const CoordinateList::LineText& lineText = {});

// How many entries worksheetEntries gives for figures, without writing them.
std::size_t worksheetEntryCount(std::span<const Figure> figures);

} // namespace skribel
