#pragma once
// A JPEG file that ends before its picture does: Qt's reader fills the missing rows with grey and
// reports success, so the tracer would draw half a picture without a word.

#include <string_view>

namespace skribel {

// Whether bytes begin as a JPEG (its start marker) and lack the end marker after the first scan:
// markers are read segment by segment up to the first scan, so that the end marker of a thumbnail
// embedded in a header segment does not count.
bool isCutShortJpeg(std::string_view bytes);

} // namespace skribel
