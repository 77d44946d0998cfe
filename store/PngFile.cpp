#include "store/PngFile.h"

#include "text/Failure.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <new>

namespace skribel {

namespace {

static_assert(std::endian::native == std::endian::little, "rows are handed to libpng as bytes B, G, R, filler");

// What the callbacks share. libpng reports errors by longjmp, so they keep plain data only.
struct PngOutput {
    std::string* bytes;
    bool outOfMemory = false;
    char reason[200] = "";
    char warning[200] = ""; // the last one: libpng often explains an error in a warning before it
};

void onError(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(output->reason, sizeof output->reason, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(output->warning, sizeof output->warning, "%s", message);
}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        output->outOfMemory = true;
    }
    if (output->outOfMemory) png_error(png, "out of memory");
}

void onFlush(png_structp) {}

// Writes the PNG into output; false on failure with the reason in output. Nothing in this frame has a
// destructor, so the longjmp of an error skips none.
bool writePng(PngOutput& output, const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, onError, onWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info == nullptr ? nullptr : &info);
        return false;
    }
    png_set_write_fn(png, &output, onWrite, onFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures of a few flat colours with long runs: unfiltered rows at zlib's fastest level come
    // out about as small as adaptive filtering at the default level, in a fifth of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + y * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string encodePng(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride) {
    assert(width >= 0 && height >= 0 && stride >= width);
    std::string bytes;
    PngOutput output{&bytes};
    if (!writePng(output, pixels, width, height, stride)) {
        std::string reason = output.reason[0] != '\0' ? output.reason : "libpng could not start";
        if (output.warning[0] != '\0') reason = reason + " (" + output.warning + ")";
        std::u16string message = u"PNG encoding failed: ";
        for (char c : reason) message += static_cast<char16_t>(static_cast<unsigned char>(c));
        throw Failure(message);
    }
    return bytes;
}

} // namespace skribel
