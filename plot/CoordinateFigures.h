#pragma once
// The second half of Button1Click: the figures of the coordinate list in red over the plane.

#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"
#include "plot/ListScale.h"

namespace skribel {

// Sets the pen red and draws the lines' figures in list order, up to the first failing line, at
// px = cx + S(x), py = cy - S(y): a point moves the pen or draws a segment to it, a circle is
// ellipse(px - rr, py - rr, px + rr, py + rr) with rr = S(r), which leaves the pen where it was. The
// first failure, of a scaled value or the list's own, throws after everything before it has been
// drawn, carrying the line that failed. The scaled values come from `scale`, kept for the redraws of
// the list (so that one that changes only the origin scales nothing again), or without one from a
// fresh ListScale, for a single drawing. A long list on a raster surface is drawn on two cores, to
// the same pixels.
void drawCoordinateList(const CoordinateList& list, const PlaneValues& plane, Canvas& canvas,
                        ListScale* scale = nullptr);

} // namespace skribel
