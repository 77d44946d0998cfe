#include "paper/GreyPicture.h"

#include "paper/CutShortJpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace skribel {

std::optional<QImage> decodedImage(std::string_view fileBytes) {
    if (isCutShortJpeg(fileBytes)) return std::nullopt;
    QByteArray bytes = QByteArray::fromRawData(fileBytes.data(), static_cast<qsizetype>(fileBytes.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

GreyImage greyImageOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    GreyImage grey(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            grey.at(x, y) = static_cast<std::uint8_t>((qGray(row[x]) * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
    return grey;
}

} // namespace skribel
