#pragma once
// The picture leaves the window: as a PNG file, or on the clipboard.

#include <QImage>
#include <QString>

namespace skribel {

// Writes image as a PNG file at path: into a new file beside it, renamed over the old one only when
// complete, so a failure never leaves a half-written file. Throws Failure with the message
// "Не удалось сохранить рисунок в файл "<path>". <reason>".
void savePictureAsPng(const QImage& image, const QString& path);

// path with ".png" appended unless it already ends in it (in any letter case).
QString withPngSuffix(const QString& path);

} // namespace skribel
