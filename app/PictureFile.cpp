/*
 * Writes a QImage as a PNG file through the program's encoder and file system, and adds the .png
 * suffix to a path.
 */
#include "app/PictureFile.h"

#include "store/FileSystem.h"
#include "store/PngFile.h"
#include "text/Failure.h"

namespace skribel {

void savePictureAsPng(const QImage& image, const QString& path) {
    // RGB32 makes each pixel one 32-bit word, so the bits can be read as uint32. The row stride is
    // bytesPerLine counted in pixels.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(rgb.constBits());
    try {
        const std::string png = encodePng(pixels, rgb.width(), rgb.height(), rgb.bytesPerLine() / 4);
        FileSystem::real().replaceAtomically(path.toStdString(), png);
    } catch (const FileError& error) {
        // The file error's reason is kept and joined to the path in the user's message.
        throw Failure(u"Не удалось сохранить рисунок в файл \"" + path.toStdU16String() + u"\". " + error.reason());
    }
}

QString withPngSuffix(const QString& path) {
    // Example: "a.PNG" stays as it is, "a" becomes "a.png", and "a.jpg" becomes "a.jpg.png".
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".png");
}

} // namespace skribel
