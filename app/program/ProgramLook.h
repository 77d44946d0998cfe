#pragma once
// The program's look that does not belong to one control: the "Tahoma" font files and the icon.

#include <QIcon>

namespace skribel {

// Debian's fonts-wine ships a free "Tahoma" outside fontconfig's search path; makes it known to Qt
// when it is installed. Without it Qt falls back to a sans font of the same pixel height.
void registerTahoma();

// The program icon, desktop/skribel.svg (a bit of squared paper with a red polyline, on a transparent
// ground) at each size of the icon theme that the menu entry uses: the build renders and embeds them.
QIcon programIcon();

} // namespace skribel
