/*
 * Escapes control bytes and backslashes in outside text one byte at a time; csvField builds on
 * that escaping, then adds the formula prefix and the quoting of one CSV field.
 */
#include "render/TerminalText.h"

#include <cstdio>

namespace skribel {

namespace {

void appendHex(std::string& out, unsigned char byte) {
    // Holds "\x", two hex digits and the terminating NUL, so byte 0x1b becomes the four characters
    // \x1b.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

} // namespace

std::string escapedControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7f) {
            appendHex(out, byte);
        } else if (byte == '\\') {
            out += "\\\\";
        } else if (byte == 0xc2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9f) {
            // Only the second byte's code is written and the 0xc2 lead byte is dropped, so c2 85
            // becomes \x85.
            appendHex(out, static_cast<unsigned char>(utf8[++i])); // U+0080..U+009F by its code
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::string csvField(std::string_view text) {
    std::string field = escapedControls(text);
    // The prefix is checked after escaping, so a field whose first byte was a control begins with
    // a backslash and gets no prefix.
    if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@')) {
        field.insert(0, 1, '\'');
    }
    // Line breaks cannot occur here because escaping removed them, so only a comma or a quotation
    // mark calls for quoting.
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string quoted = "\"";
    for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace skribel
