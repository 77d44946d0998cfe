#pragma once
// The program's look that does not belong to one control: the "Tahoma" font files and the icon.

#include <QIcon>

namespace skribel {

// Debian's fonts-wine ships a free "Tahoma" outside fontconfig's search path; makes it known to Qt
// when it is installed. Without it Qt falls back to a sans font of the same pixel height.
void registerTahoma();

// The 40 x 40 program icon: a bit of squared paper with a red polyline, on a transparent ground.
QIcon programIcon();

} // namespace skribel
