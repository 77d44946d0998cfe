#pragma once
// The worksheet of a coordinate list as an A4 PDF of two pages: the task (the title, the squared
// plane with its numbered axes and no figure, the numbered list) and the answer (the same plane with
// the figure in red). worksheet/WorksheetLayout decides where everything stands; this paints it.

#include "plot/CoordinateList.h"
#include "worksheet/WorksheetLayout.h"

#include <QByteArray>

namespace skribel {

// The layout of the worksheet with the texts measured in the fonts it is printed with. Throws its
// Failure.
WorksheetLayout measuredWorksheetLayout(const CoordinateList& list, const WorksheetRequest& request);

// The PDF's bytes. Throws the layout's Failure (the list's own failure among them) before anything is
// painted. Needs a QGuiApplication (see OffscreenGui).
QByteArray worksheetPdf(const CoordinateList& list, const WorksheetRequest& request);

} // namespace skribel
