/*
 * Decodes a PNG from memory with libpng into a GreyImage, a row at a time. readPngGrey checks the
 * signature, and PngReader reads the header and sets transforms so that every row comes as 8-bit
 * RGBA. The pixel count is weighed before the grey image is allocated, and rows pass through one
 * row buffer into greyOfColour. A libpng error jumps back to the setjmp of whichever PngReader
 * method is running, which then returns false.
 */
#include "paper/PngGreyReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace skribel {

namespace {

// What the callbacks share. libpng reports errors by longjmp, so the frames it jumps over keep plain
// data only.
struct PngInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset = 0;
};

// png_longjmp returns to the setjmp of the running reader method, so this never returns to libpng.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // Comparing the remaining bytes, not offset + length, keeps the sum from overflowing. A short
    // file becomes a libpng error instead of a read past the end.
    if (input->size - input->offset < length) png_error(png, "the file ends early");
    std::memcpy(out, input->data + input->offset, length);
    input->offset += length;
}

class PngReader {
public:
    explicit PngReader(PngInput& input)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {
        if (png_) png_set_read_fn(png_, &input, onRead);
    }
    // info_ is passed as null when its creation failed, so only what was made is destroyed.
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool valid() const { return png_ != nullptr && info_ != nullptr; }

    // The header, with every row set to come as 8-bit RGBA. False on a damaged file.
    bool readHeader(std::int64_t& width, std::int64_t& height, bool& interlaced) {
        // Each method sets its own jump target, because the frame that setjmp marks must still be
        // live when libpng jumps.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        width = png_get_image_width(png_, info_);
        height = png_get_image_height(png_, info_);
        interlaced = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        // Palette and small bit depths expand to 8 bits, and 16-bit samples drop to 8. Grey
        // becomes RGB and a missing alpha is filled as opaque 0xFF, so every pixel is 4 bytes: r,
        // g, b, a.
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        // Updates the info so that the rows read next come with the transforms applied.
        png_read_update_info(png_, info_);
        return true;
    }

    // Every row through `row` (4 bytes a pixel) into grey. False on a damaged or truncated file.
    bool readRows(GreyImage& grey, unsigned char* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        for (std::int32_t y = 0; y < grey.height; ++y) {
            png_read_row(png_, row, nullptr);
            std::uint8_t* out = grey.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width);
            for (std::int32_t x = 0; x < grey.width; ++x) {
                const unsigned char* p = row + 4 * static_cast<std::size_t>(x);
                out[x] = greyOfColour(p[0], p[1], p[2], p[3]);
            }
        }
        // Reads past the image data to the file's end, so a file cut after its last row also
        // fails.
        png_read_end(png_, nullptr);
        return true;
    }

private:
    png_structp png_;
    png_infop info_;
};

} // namespace

PngGreyRead readPngGrey(std::string_view bytes, std::int64_t mostPixels) {
    PngGreyRead read;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    read.isPng = bytes.size() >= 8 && png_sig_cmp(data, 0, 8) == 0;
    if (!read.isPng) return read;
    PngInput input{data, bytes.size()};
    PngReader reader(input);
    // An interlaced PNG returns with its size and flag but no grey.
    if (!reader.valid() || !reader.readHeader(read.width, read.height, read.interlaced) || read.interlaced) return read;
    // libpng gives 32-bit sizes, so the product fits 64 bits. For example, 20000 x 30000 =
    // 600000000 is weighed before anything that large is allocated.
    read.tooLarge = read.width * read.height > mostPixels;
    if (read.tooLarge) return read;
    GreyImage grey(static_cast<std::int32_t>(read.width), static_cast<std::int32_t>(read.height));
    std::vector<unsigned char> row(4 * static_cast<std::size_t>(read.width));
    // The grey image is kept only when every row decoded; otherwise grey stays empty.
    if (reader.readRows(grey, row.data())) read.grey = std::move(grey);
    return read;
}

} // namespace skribel
