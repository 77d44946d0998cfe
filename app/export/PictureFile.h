#pragma once
// The file at the end of every save of the picture and the worksheet: its bytes written whole or not
// at all, the PNG encoding of an image, and the suffix a typed name gets.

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
