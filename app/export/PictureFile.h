#pragma once
// The picture leaves the window: as a PNG, SVG or PDF file, or on the clipboard.

#include <QImage>
#include <QString>

#include <string>

namespace skribel {

// Writes bytes as the file at path: into a new file beside it, renamed over the old one only when
// complete, so a failure never leaves a half-written file. Throws Failure with the message
// "Не удалось сохранить <what> в файл "<path>". <reason>", what being "рисунок" unless told.
void writePictureFile(const std::string& bytes, const QString& path, const QString& what = QStringLiteral("рисунок"));

// The PNG file's bytes of image.
std::string pngBytesOf(const QImage& image);

// path with ".png" appended unless it already ends in ".png", ".svg" or ".pdf" (in any letter case).
QString withPictureSuffix(const QString& path);

} // namespace skribel
