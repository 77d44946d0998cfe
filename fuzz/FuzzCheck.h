#pragma once
// What the fuzz targets share: the input read as text, and the report of a broken property, which
// aborts so that libFuzzer keeps the input that broke it.

#include "text/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace skribel::fuzz {

// The input as UTF-16 text: valid UTF-8 sequences as their characters, every other byte through
// windows-1251, so that a seed file is the text it shows and every byte string is some text.
inline std::u16string textOf(const std::uint8_t* data, std::size_t size) {
    return decodeUtf8Lenient(std::string_view(reinterpret_cast<const char*>(data), size));
}

// text with printable ASCII as it is and every other code unit as \uXXXX, between double quotes.
inline std::string quoted(std::u16string_view text) {
    std::string out = "\"";
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

// Reports that property does not hold for text and aborts.
[[noreturn]] inline void fail(std::string_view property, std::u16string_view text) {
    std::fprintf(stderr, "property broken: %.*s\n  for the text %s\n", static_cast<int>(property.size()),
                 property.data(), quoted(text).c_str());
    std::abort();
}

inline void check(bool holds, std::string_view property, std::u16string_view text) {
    if (!holds) fail(property, text);
}

} // namespace skribel::fuzz
