#pragma once
// The window's picture without its widgets: what Draw draws from (the grid fields, Memo1's list) and
// what the last drawing left (the plane the pointer reads its coordinates by). The window keeps the
// grid in step with its controls; the window, the picture's export and the pointer all draw and read
// through this one object.

#include "app/listbox/MemoList.h"
#include "check/ComparisonDrawing.h"
#include "plot/Canvas.h"
#include "plot/CoordinateList.h"
#include "plot/CoordinatePlane.h"
#include "plot/GridSettings.h"
#include "plot/ListScale.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <optional>

namespace skribel {

class CoordinateMemo;

// The drawing area of a window whose client area is clientSize: left of Panel1 and above the status
// bar, empty rather than negative in a window smaller than those.
QRect drawingAreaOf(QSize clientSize);

// What Draw would draw at one moment, copied, so that another thread can draw it while the window
// goes on (an export's).
struct PictureCopy {
    GridSettings grid;
    CoordinateList list;
    QSize clientSize;
    std::shared_ptr<const ListComparison> comparison; // drawn over the list when the window shows one
    double ratio = 1; // the device pixel ratio a raster copy is drawn for

    // Draws it as WindowDrawing::draw does, keeping nothing; throws the drawing's Failure.
    void draw(Canvas& canvas) const;
    QSize areaSize() const { return drawingAreaOf(clientSize).size(); }
};

class WindowDrawing {
public:
    explicit WindowDrawing(CoordinateMemo& memo) : list_(memo) {}

    // The texts of leCX, leCY and leP1 and the state of CheckBoxCnt, as they are now.
    GridSettings grid;
    // The list's comparison with an answer, drawn over the list while the window shows one.
    ComparisonAt comparison;

    // Draws Draw's picture for a window whose client area is clientSize onto canvas, within its clip:
    // the plane, then the list over it. Throws the drawing's Failure (with its line when a list line
    // fails) after what came before it; lastPlane() then tells whether the plane was drawn.
    void draw(Canvas& canvas, QSize clientSize);
    // The origin and scale of the last drawing; nothing when its grid settings failed.
    std::optional<PlaneValues> lastPlane() const { return lastPlane_; }
    // Whether anything has been drawn yet.
    bool hasDrawn() const { return hasDrawn_; }

    // What draw(canvas, clientSize) would draw now, as a copy.
    PictureCopy copyFor(QSize clientSize);

    // Memo1's parsed list, as a fresh parse of its text would give it.
    const CoordinateList& list() { return list_.parsed(); }
    MemoList& memoList() { return list_; }

private:
    MemoList list_;
    ListScale scale_; // the list's scaled values, kept for the redraws
    std::optional<PlaneValues> lastPlane_;
    bool hasDrawn_ = false;
};

} // namespace skribel
