#pragma once
// The frame that the window manager will put around a window that is not mapped yet. Before the
// mapping Qt knows no frame (its frame geometry is the bare client area), so the first placement,
// which centres the outer size, asks the window manager in advance.

#include <QMargins>

#include <optional>

class QWindow;

namespace skribel {

// Left, top, right and bottom frame widths in the window's coordinates, as the window manager
// estimates them when asked with _NET_REQUEST_FRAME_EXTENTS; none on a display other than X11,
// without a window manager that offers the request, or when it does not answer within a second.
// The window's native window must exist.
std::optional<QMargins> expectedFrameExtents(const QWindow& window);

} // namespace skribel
