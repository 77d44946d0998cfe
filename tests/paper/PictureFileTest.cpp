// Picture files for the tracer as Qt reads them: a JPEG cut short is no picture, not half of one.

#include "paper/CutShortJpeg.h"
#include "paper/GreyPicture.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace skribel {
namespace {

// Encodes the image into bytes in the named format, and flags the test if saving fails.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

// A JPEG with a header segment that carries a thumbnail's end marker, as cameras write them.
std::string withThumbnailSegment(const std::string& jpeg) {
    // The s-literal keeps the embedded zero bytes, so the string holds all 10 bytes; a plain char
    // literal would stop at the first zero.
    const std::string thumbnail = "Exif\0\0\xff\xd8\xff\xd9"s;
    std::string segment = "\xff\xe1"s;
    // A JPEG segment length is big-endian and counts its own two bytes: 10 + 2 gives the bytes 0
    // and 12.
    segment += static_cast<char>((thumbnail.size() + 2) >> 8);
    segment += static_cast<char>((thumbnail.size() + 2) & 0xff);
    // The segment goes right after the two-byte start marker, making it the first header segment.
    return jpeg.substr(0, 2) + segment + thumbnail + jpeg.substr(2);
}

TEST(PictureFile, AJpegCutShortIsNoPicture) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 40; ++y)
        for (int x = 8; x < 56; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    const std::string jpeg = encoded(image, "JPG");
    const std::string png = encoded(image, "PNG");
    // The cut for "half a JPEG with a thumbnail's end marker" adds 14 bytes, the inserted marker,
    // length and payload, so it falls at the same point of the original JPEG.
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
        // Every case checks the detector, and the cut-short cases also check that reading them
        // yields no grey picture.
        EXPECT_EQ(isCutShortJpeg(c.bytes), c.cutShort);
        if (c.cutShort) {
            EXPECT_FALSE(greyPictureOf(c.bytes).grey) << "Qt reads it with grey for the missing rows";
        }
    }
    // The early end marker inside the thumbnail segment must not make a whole JPEG unreadable.
    EXPECT_TRUE(greyPictureOf(withThumbnailSegment(jpeg)).grey);
}

} // namespace
} // namespace skribel
