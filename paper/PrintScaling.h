#pragma once
// The PDF's wish that viewers print it at its size: its catalog's viewer preference PrintScaling set
// to None, so that a print dialog starts at 100% instead of fitting the page.

#include <QByteArray>

namespace skribel {

// pdf with an incremental update that gives its catalog /ViewerPreferences << /PrintScaling /None >>.
// The original bytes stay as they are. pdf is returned unchanged when it has no catalog and classic
// cross-reference table to update, which QPdfWriter always writes.
QByteArray withoutPrintScaling(const QByteArray& pdf);

} // namespace skribel
