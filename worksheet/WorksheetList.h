#pragma once
// A list as a worksheet prints it: from its text, moved into the first quadrant when asked, with its
// lines kept so that the entries show the digits the list has.

#include "plot/CoordinateList.h"

#include <string>
#include <string_view>
#include <vector>

namespace skribel {

class WorksheetList {
public:
    // Parses `listText` (lines separated by '\n') with `separator` (not DecimalSeparator: a sheet may
    // be made on another thread), first moved by movedToFirstQuadrant when firstQuadrant.
    WorksheetList(std::u16string listText, bool firstQuadrant, char16_t separator);
    WorksheetList(const WorksheetList&) = delete; // lineText() points into it
    WorksheetList& operator=(const WorksheetList&) = delete;

    const CoordinateList& list() const { return list_; }
    // The text of a line, for WorksheetRequest::lineText; valid while this lives.
    CoordinateList::LineText lineText() const;

private:
    std::u16string text_;
    std::vector<std::u16string_view> lines_;
    CoordinateList list_;
};

} // namespace skribel
