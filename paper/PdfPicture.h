#pragma once
// The picture as a PDF document of one page, one point per pixel, so that the page rasterised at
// 72 dots per inch is the picture at 1:1.

#include "plot/Canvas.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace skribel {

// The PDF of a width x height picture that `draw` draws on a VectorCanvas, on a page `scale` times as
// large. A failure that draw throws goes on to the caller, and then there is no document. Needs a
// QGuiApplication (see OffscreenGui).
QByteArray pdfDocumentOf(std::int32_t width, std::int32_t height, const std::function<void(Canvas&)>& draw,
                         double scale = 1);

} // namespace skribel
