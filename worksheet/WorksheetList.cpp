/*
 * Parses a list's text line by line into a coordinate list, first moving it into the first
 * quadrant when asked, and keeps each line's text so that lineText gives the entries the digits as
 * written.
 */
#include "worksheet/WorksheetList.h"

#include "plot/FirstQuadrant.h"
#include "plot/ListLines.h"

#include <utility>

namespace skribel {

WorksheetList::WorksheetList(std::u16string listText, bool firstQuadrant, char16_t separator)
    : text_(firstQuadrant ? movedToFirstQuadrant(listText, separator) : std::move(listText)), list_(separator) {
    ListLines lines(text_);
    std::u16string_view line;
    while (lines.next(line)) {
        // The views point into text_, so they stay valid only while this object lives.
        lines_.push_back(line);
        list_.appendLine(line);
    }
}

CoordinateList::LineText WorksheetList::lineText() const {
    return [this](std::size_t line) { return std::u16string(lines_[line]); };
}

} // namespace skribel
