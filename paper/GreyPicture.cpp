#include "paper/GreyPicture.h"

#include "paper/CutShortJpeg.h"
#include "paper/PngGreyReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace skribel {

namespace {

// A picture read through Qt is asked for no more pixels than this when its format can be scaled
// while it is decoded: 64 MB of colour, within Qt's limit, and more than the tracer's cells can use.
constexpr std::int64_t kMostQtPixels = std::int64_t{1} << 24;

std::uint8_t greyOfPixel(QRgb p) {
    return greyOfColour(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                        static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qAlpha(p)));
}

// The image's pixels by their grey, a row at a time, so that no second whole copy is made.
GreyImage greyImageOf(const QImage& image) {
    GreyImage grey(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* out = grey.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width());
        const QImage row = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                               ? QImage()
                               : image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_ARGB32);
        const auto* pixels = reinterpret_cast<const QRgb*>(row.isNull() ? image.constScanLine(y) : row.constScanLine(0));
        for (int x = 0; x < image.width(); ++x) out[x] = greyOfPixel(pixels[x]);
    }
    return grey;
}

} // namespace

GreyPicture greyPictureOf(std::string_view fileBytes) {
    GreyPicture picture;
    PngGreyRead png = readPngGrey(fileBytes, kMostPicturePixels);
    if (png.isPng && !png.interlaced) {
        picture.grey = std::move(png.grey);
        picture.tooLarge = png.tooLarge;
        picture.width = png.width;
        picture.height = png.height;
        return picture;
    }
    // Qt's reader fills the rows that a JPEG cut short lacks with grey, and reports success.
    if (isCutShortJpeg(fileBytes)) return picture;
    QByteArray bytes = QByteArray::fromRawData(fileBytes.data(), static_cast<qsizetype>(fileBytes.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    picture.width = size.width();
    picture.height = size.height();
    const std::int64_t pixels = std::int64_t{size.width()} * size.height();
    if (size.isValid() && pixels > kMostPicturePixels) {
        picture.tooLarge = true;
        return picture;
    }
    if (size.isValid() && pixels > kMostQtPixels && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const double shrink = std::sqrt(static_cast<double>(kMostQtPixels) / static_cast<double>(pixels));
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(size.width() * shrink)),
                                   std::max(1, static_cast<int>(size.height() * shrink))));
    }
    const QImage image = reader.read();
    if (!image.isNull()) picture.grey = greyImageOf(image);
    return picture;
}

} // namespace skribel
