/*
 * Converts between store-file bytes and UTF-16 text in one of four encodings. A reader picks the
 * encoding with encodingByMark, strips the mark with withoutMark and then decodes; encodeText
 * writes no mark, and markOf gives the bytes of one. UTF-16 is handled here byte by byte, the
 * others by the UTF-8 and windows-1251 helpers.
 */
#include "store/TextCodec.h"

#include "text/Utf8.h"
#include "text/Windows1251.h"

namespace skribel {

namespace {

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
    // The length is half the byte count, rounded down, so an odd last byte is dropped: 5 bytes
    // give 2 units.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Bytes 0x41 0x00 give 0x0041 little-endian and 0x4100 big-endian.
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

std::string encodeUtf16(std::u16string_view text, bool bigEndian) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto high = static_cast<char>(text[i] >> 8);
        const auto low = static_cast<char>(text[i] & 0xFF);
        // The high byte comes first only for big-endian; for the unit 0x0041 little-endian writes
        // 0x41 then 0x00.
        bytes[2 * i] = bigEndian ? high : low;
        bytes[2 * i + 1] = bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

TextEncoding encodingByMark(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleEndianMark)) return TextEncoding::Utf16LittleEndian;
    if (bytes.starts_with(kUtf16BigEndianMark)) return TextEncoding::Utf16BigEndian;
    if (bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8;
    // Bytes with no known mark, empty bytes included, are taken as the 8-bit code page.
    return TextEncoding::Ansi;
}

std::string_view markOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return kUtf16LittleEndianMark;
    case TextEncoding::Utf16BigEndian: return kUtf16BigEndianMark;
    case TextEncoding::Utf8: return kUtf8Mark;
    case TextEncoding::Ansi: break;
    }
    // Ansi has no mark, so it gets an empty view.
    return {};
}

std::string_view withoutMark(std::string_view bytes, TextEncoding encoding) {
    const std::string_view mark = markOf(encoding);
    // For Ansi the mark is empty: starts_with is then true and nothing is removed.
    if (bytes.starts_with(mark)) bytes.remove_prefix(mark.size());
    return bytes;
}

std::u16string decodeText(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return decodeUtf16(bytes, false);
    case TextEncoding::Utf16BigEndian: return decodeUtf16(bytes, true);
    case TextEncoding::Utf8: return decodeUtf8Lenient(bytes);
    case TextEncoding::Ansi: break;
    }
    // Ansi, and any value outside the three cases above, is decoded as windows-1251.
    return decodeWindows1251(bytes);
}

std::string encodeText(std::u16string_view text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return encodeUtf16(text, false);
    case TextEncoding::Utf16BigEndian: return encodeUtf16(text, true);
    case TextEncoding::Utf8: return encodeUtf8(text);
    case TextEncoding::Ansi: break;
    }
    // As in decodeText, anything that is not UTF-16 or UTF-8 is encoded as windows-1251.
    return encodeWindows1251(text);
}

} // namespace skribel
