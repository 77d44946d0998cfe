#pragma once
// Worksheets as A4 PDFs. A list's worksheet has two pages: the task (the pupil's name line, the
// title, the squared plane with its numbered axes and no figure, the numbered list, the control line
// of the print's scale) and the answer (the same plane with the figure in red). A blank sheet is one
// page: the task's page with the plane alone. A document may hold many sheets (a class set); its
// pages are then numbered. worksheet/WorksheetLayout decides where everything stands; this paints it.

#include "plot/CoordinateList.h"
#include "worksheet/WorksheetLayout.h"

#include <QByteArray>

#include <span>
#include <string_view>

namespace skribel {

// The layout of the worksheet with the texts measured in the fonts it is printed with. Throws its
// Failure.
WorksheetLayout measuredWorksheetLayout(const CoordinateList& list, const WorksheetRequest& request);
// The same for a blank sheet.
WorksheetLayout measuredBlankLayout(const BlankRange& range, const WorksheetRequest& request);

// One sheet of a document: its layout and the list whose figure its answer shows; a blank sheet has
// no list and one page.
struct PrintedSheet {
    WorksheetLayout layout;
    const CoordinateList* list = nullptr;
};

// The PDF's bytes: the pages of each sheet in order, of a list's sheet those that `pages` names, the
// pages numbered when there is more than one sheet; the document titled `title`. Viewers are asked not to
// scale it in print. Needs a QGuiApplication (see OffscreenGui).
QByteArray worksheetPdf(std::span<const PrintedSheet> sheets, WorksheetPages pages, std::u16string_view title);

// The two pages of one list's worksheet. Throws the layout's Failure (the list's own failure among
// them) before anything is painted.
QByteArray worksheetPdf(const CoordinateList& list, const WorksheetRequest& request);

} // namespace skribel
