// Picture files read for the tracer: a PNG row by row into a byte a pixel, however far past Qt's
// allocation limit its colour image would be; the other formats through Qt; the grey of each pixel
// by the tracer's one formula; damaged, truncated and oversized files refused.

#include "paper/CutShortJpeg.h"
#include "paper/GreyPicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <string>

#include <zlib.h>

namespace skribel {
namespace {

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

// A colour picture: red left half, transparent top-right quarter, green bottom-right.
QImage colourPicture(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    image.fill(QColor(0, 160, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < width / 2) image.setPixelColor(x, y, QColor(255, 0, 0));
            else if (y < height / 2 && image.hasAlphaChannel()) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
        }
    }
    return image;
}

TEST(GreyPicture, EachFormatGivesTheGreysOfTheOneFormula) {
    struct Case {
        const char* format;
        QImage::Format pixels;
        int tolerance; // a JPEG's colours shift a little
    };
    const Case cases[] = {
        {"PNG", QImage::Format_ARGB32, 0}, {"PNG", QImage::Format_RGB888, 0}, {"PNG", QImage::Format_Grayscale8, 0},
        {"BMP", QImage::Format_RGB32, 0},  {"JPEG", QImage::Format_RGB32, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of format " + std::to_string(c.pixels));
        const QImage image = colourPicture(40, 30, c.pixels);
        const GreyPicture picture = greyPictureOf(encoded(image, c.format));
        ASSERT_TRUE(picture.grey);
        ASSERT_EQ(picture.grey->width, 40);
        ASSERT_EQ(picture.grey->height, 30);
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{35, 5}, std::pair{35, 25}}) {
            const QColor colour = image.pixelColor(x, y);
            const std::uint8_t grey =
                greyOfColour(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                             static_cast<std::uint8_t>(colour.blue()), static_cast<std::uint8_t>(colour.alpha()));
            EXPECT_NEAR(picture.grey->at(x, y), grey, c.tolerance) << x << "," << y;
        }
    }
}

TEST(GreyPicture, APngPastQtsLimitForAnImageIsReadAByteAPixel) {
    // 6000 x 6000 is 144 MB as Qt's 32-bit image, past its 128 MB; as grey it is 36 MB.
    QImage image(6000, 6000, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 1000; y < 2000; ++y)
        for (int x = 3000; x < 5000; ++x) image.setPixelColor(x, y, QColor(0, 0, 255));
    const std::string png = encoded(image, "PNG");
    image = QImage();
    QByteArray bytes = QByteArray::fromStdString(png);
    QBuffer buffer(&bytes);
    EXPECT_TRUE(QImageReader(&buffer).read().isNull()); // what Qt alone gives

    const GreyPicture picture = greyPictureOf(png);
    ASSERT_TRUE(picture.grey);
    EXPECT_EQ(picture.grey->width, 6000);
    EXPECT_EQ(picture.grey->at(10, 10), 255);
    EXPECT_EQ(picture.grey->at(4000, 1500), greyOfColour(0, 0, 255));
}

TEST(GreyPicture, DamagedTruncatedAndOversizedPicturesAreRefused) {
    const std::string png = encoded(colourPicture(200, 100, QImage::Format_RGB32), "PNG");
    EXPECT_FALSE(greyPictureOf(png.substr(0, png.size() / 2)).grey); // the rows end early
    std::string damaged = png;
    damaged[damaged.size() / 2] ^= 0x55;
    EXPECT_FALSE(greyPictureOf(damaged).grey);
    EXPECT_FALSE(greyPictureOf("no picture").grey);
    EXPECT_FALSE(greyPictureOf("").grey);

    // A PNG header that claims 20000 x 20000 pixels: refused before a row is read.
    std::string huge = png;
    const auto put = [&huge](std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) huge[at + static_cast<std::size_t>(k)] = static_cast<char>(value >> (24 - 8 * k));
    };
    put(16, 20000);
    put(20, 20000);
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17))); // the header's
    const GreyPicture tooLarge = greyPictureOf(huge);
    EXPECT_FALSE(tooLarge.grey);
    EXPECT_TRUE(tooLarge.tooLarge);
    EXPECT_EQ(tooLarge.width, 20000);
}

// A JPEG cut short is no picture, not half of one.
// A JPEG with a header segment that carries a thumbnail's end marker, as cameras write them.
std::string withThumbnailSegment(const std::string& jpeg) {
    const std::string thumbnail = std::string("Exif\0\0\xff\xd8\xff\xd9", 10);
    std::string segment = "\xff\xe1";
    segment += static_cast<char>((thumbnail.size() + 2) >> 8);
    segment += static_cast<char>((thumbnail.size() + 2) & 0xff);
    return jpeg.substr(0, 2) + segment + thumbnail + jpeg.substr(2);
}

TEST(PictureFile, AJpegCutShortIsNoPicture) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 40; ++y)
        for (int x = 8; x < 56; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    const std::string jpeg = encoded(image, "JPG");
    const std::string png = encoded(image, "PNG");
    const struct {
        const char* name;
        std::string bytes;
        bool cutShort;
    } cases[] = {
        {"a whole JPEG", jpeg, false},
        {"a whole JPEG with a thumbnail's end marker in its header", withThumbnailSegment(jpeg), false},
        {"half a JPEG", jpeg.substr(0, jpeg.size() / 2), true},
        {"a JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), true},
        {"half a JPEG with a thumbnail's end marker in its header",
         withThumbnailSegment(jpeg).substr(0, jpeg.size() / 2 + 14), true},
        {"a JPEG cut in its header", jpeg.substr(0, 40), true},
        {"a PNG", png, false},
        {"no picture", "1;1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isCutShortJpeg(c.bytes), c.cutShort);
        if (c.cutShort) {
            EXPECT_FALSE(greyPictureOf(c.bytes).grey) << "Qt reads it with grey for the missing rows";
        }
    }
    EXPECT_TRUE(greyPictureOf(withThumbnailSegment(jpeg)).grey);
}

} // namespace
} // namespace skribel
