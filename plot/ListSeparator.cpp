/*
 * Rewrites every comma of a line holding a ';' as the separator's generalised UTF-8 bytes, copying
 * all other lines and every line break unchanged.
 */
#include "plot/ListSeparator.h"

#include "plot/ListBytes.h"

#include <algorithm>

namespace skribel {

std::string withDecimalSeparator(std::string_view listBytes, char16_t separator) {
    if (separator == u',') return std::string(listBytes);
    const std::string written = generalisedUtf8Of(std::u16string_view(&separator, 1));
    std::string result;
    result.reserve(listBytes.size());
    std::size_t begin = 0;
    while (begin < listBytes.size()) {
        // Both '\r' and '\n' end a line, so CRLF, LF and lone CR breaks all split the same way.
        std::size_t end = listBytes.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) end = listBytes.size();
        const std::string_view line = listBytes.substr(begin, end - begin);
        const bool entry = line.find(';') != std::string_view::npos;
        for (const char byte : line) {
            if (entry && byte == ',') result += written;
            else result += byte;
        }
        // The breaks after it, empty lines among them, byte for byte.
        begin = std::min(listBytes.find_first_not_of("\r\n", end), listBytes.size());
        result.append(listBytes.substr(end, begin - end));
    }
    return result;
}

} // namespace skribel
