#include "paper/CutShortJpeg.h"

#include <cstddef>

namespace skribel {

namespace {

constexpr unsigned char kMarker = 0xff, kStart = 0xd8, kEnd = 0xd9, kScan = 0xda;

unsigned char byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

} // namespace

bool isCutShortJpeg(std::string_view bytes) {
    if (bytes.size() < 2 || byteAt(bytes, 0) != kMarker || byteAt(bytes, 1) != kStart) return false;
    std::size_t at = 2;
    // Segments before the first scan: a marker, then a big-endian length that counts itself.
    for (;;) {
        while (at < bytes.size() && byteAt(bytes, at) == kMarker && at + 1 < bytes.size() &&
               byteAt(bytes, at + 1) == kMarker)
            ++at; // fill bytes before a marker
        if (at + 4 > bytes.size() || byteAt(bytes, at) != kMarker) return true;
        const unsigned char type = byteAt(bytes, at + 1);
        if (type == kEnd) return false; // a file without a picture: not this reader's concern
        const std::size_t length = std::size_t{byteAt(bytes, at + 2)} << 8 | byteAt(bytes, at + 3);
        at += 2 + length;
        if (type == kScan) break;
    }
    for (std::size_t i = at; i + 1 < bytes.size(); ++i) {
        if (byteAt(bytes, i) == kMarker && byteAt(bytes, i + 1) == kEnd) return false;
    }
    return true;
}

} // namespace skribel
