#include "text/Windows1251.h"

#include <array>
#include <cstdint>

namespace skribel {

namespace {

// Bytes 0x80 to 0xBF, after the Unicode consortium's mapping table for cp1251
// (MAPPINGS/VENDORS/MICSFT/WINDOWS/CP1251.TXT); 0x98 is unassigned there and kept as U+0098.
// Bytes 0xC0 to 0xFF are U+0410 to U+044F, the Russian alphabet in order.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

constexpr char16_t decodeByte(unsigned byte) {
    if (byte < 0x80) return static_cast<char16_t>(byte);
    if (byte < 0xC0) return kHighHalf[byte - 0x80];
    return static_cast<char16_t>(0x0410 + (byte - 0xC0));
}

// Look-alikes for characters that the code page lacks: the ones that turn up in lists copied from
// documents and web pages. Everything else the code page lacks becomes '?'.
struct LookAlike {
    char16_t from;
    unsigned char to;
};
constexpr LookAlike kLookAlikes[] = {
    {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},  {0x2212, '-'},  {0x2015, 0x97}, // hyphens, minus, bar
    {0x2002, ' '},  {0x2003, ' '},  {0x2004, ' '},  {0x2005, ' '},  {0x2006, ' '},  // typographic spaces
    {0x2007, 0xA0}, {0x2008, ' '},  {0x2009, ' '},  {0x200A, ' '},  {0x202F, 0xA0}, {0x205F, ' '},
    {0x3000, ' '},  {0x201B, 0x91}, {0x201F, 0x93}, {0x2032, '\''}, {0x2033, '"'},  {0x02BC, '\''}, // quotes, primes
    {0x2024, '.'},  {0x2044, '/'},  {0x2215, '/'},  {0x2236, ':'},  {0x00D7, 'x'},
};

// U+00C0 to U+00FF: Latin letters with marks become the bare letter.
constexpr char kLatin1Letters[] = "AAAAAA?CEEEEIIIIDNOOOOOxOUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y";

constexpr std::array<unsigned char, 0x10000> buildEncodeTable() {
    std::array<unsigned char, 0x10000> table{};
    for (auto& byte : table) byte = '?';
    for (unsigned c = 0xC0; c <= 0xFF; ++c) table[c] = static_cast<unsigned char>(kLatin1Letters[c - 0xC0]);
    for (const auto& l : kLookAlikes) table[l.from] = l.to;
    for (unsigned byte = 0; byte < 0x100; ++byte) table[decodeByte(byte)] = static_cast<unsigned char>(byte);
    return table;
}

constexpr std::array<unsigned char, 0x10000> kEncodeTable = buildEncodeTable();

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

char16_t windows1251ToUnicode(unsigned char byte) { return decodeByte(byte); }

unsigned char unicodeToWindows1251(char16_t c) { return kEncodeTable[c]; }

std::u16string decodeWindows1251(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::string encodeWindows1251(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
        bytes += static_cast<char>(kEncodeTable[text[i]]);
    }
    return bytes;
}

} // namespace skribel
