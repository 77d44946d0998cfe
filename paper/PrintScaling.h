#pragma once
// The PDF's wish that viewers print it at its size: its catalog's viewer preference PrintScaling set
// to None, so that a print dialog starts at 100% instead of fitting the page.

#include <QByteArray>

namespace skribel {

// pdf, parsed and written anew by qpdf, with /ViewerPreferences << /PrintScaling /None >> in its
// catalog and everything else as it was. A pdf that qpdf cannot read (QPdfWriter's output always
// reads) raises a Failure that says so, rather than giving a document without the preference.
QByteArray withoutPrintScaling(const QByteArray& pdf);

} // namespace skribel
