/*
 * Converts between UTF-8 bytes and UTF-16 text. decodeUtf8Lenient asks utf8SequenceLength for each
 * sequence, appends its code point with appendUtf16, and takes any byte that starts no sequence
 * through windows-1251. encodeUtf8 joins surrogate pairs into code points and writes them with
 * appendUtf8.
 */
#include "text/Utf8.h"

#include "text/Windows1251.h"

namespace skribel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Above U+FFFF the remaining 20 bits split into ten high bits for the high surrogate and
        // ten low bits for the low one: U+1F600 leaves 0xF600, giving D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

std::size_t utf8SequenceLength(std::string_view bytes, char32_t& c, bool surrogateCodes) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t length;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, min = 0x80, c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, min = 0x800, c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, c = b0 & 0x07;
    } else {
        return 0;
    }
    // A lead byte whose sequence runs past the end of bytes is no sequence, so a cut-off end is
    // decoded byte by byte.
    if (bytes.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if (!isContinuation(b)) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 builds 0, which is below 0x80, so it gives 0.
    if (c < min || c > 0x10FFFF || (!surrogateCodes && c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one is one code point, so D83D DE00 becomes U+1F600
        // and i skips the low unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string decodeUtf8Lenient(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t c;
        // bytes.substr(i) is never empty here because i < bytes.size(), as utf8SequenceLength
        // needs.
        if (const size_t length = utf8SequenceLength(bytes.substr(i), c)) {
            appendUtf16(out, c);
            i += length;
        } else {
            out += windows1251ToUnicode(static_cast<unsigned char>(bytes[i]));
            ++i;
        }
    }
    return out;
}

} // namespace skribel
