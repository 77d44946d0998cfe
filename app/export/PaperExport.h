#pragma once
// The window's picture as a vector file and on the printer (its worksheet: app/WorksheetDialog).

#include "paper/PictureFormat.h"
#include "plot/Canvas.h"

#include <QPrinter>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

namespace skribel {

// The picture of a drawing area of `size` that `draw` draws (throwing its Failure after what comes
// before it), as an SVG or PDF document; throws the drawing's Failure, and then there is none.
std::string vectorPictureOf(QSize size, const std::function<void(Canvas&)>& draw, PictureFormat format);

// Prints that picture on one page of printer, as large as the page allows with its proportions
// kept, centred. A failing drawing prints what was drawn before the failure, then throws it.
void printPicture(QPrinter& printer, QSize size, const std::function<void(Canvas&)>& draw);

// path with ".pdf" appended unless it already ends in it (in any letter case).
QString withPdfSuffix(const QString& path);

} // namespace skribel
