#include "app/export/PictureFile.h"

#include "paper/PictureFormat.h"
#include "store/FileSystem.h"
#include "store/PngFile.h"
#include "text/Failure.h"

namespace skribel {

void writePictureFile(const std::string& bytes, const QString& path, const QString& what) {
    try {
        FileSystem::real().replaceAtomically(path.toStdString(), bytes);
    } catch (const FileError& error) {
        throw Failure(u"Не удалось сохранить " + what.toStdU16String() + u" в файл \"" + path.toStdU16String() +
                      u"\". " + error.reason());
    }
}

std::string pngBytesOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(rgb.constBits());
    return encodePng(pixels, rgb.width(), rgb.height(), rgb.bytesPerLine() / 4);
}

QString withPictureSuffix(const QString& path) {
    return pictureFormatOfName(path.toStdString()) ? path : path + QStringLiteral(".png");
}

} // namespace skribel
