#pragma once
// The Menu key and Shift+F10 open the focused control's context menu, as the right mouse button does
// where the pointer is: at the control's cursor, or at its middle. A control without a menu of its
// own passes the request on to the window.

class QWidget;

namespace skribel {

// For every control of window.
void openContextMenusByKeyboard(QWidget& window);

} // namespace skribel
