/*
 * Builds a Failure's UTF-16 message with the UTF-8 copy that what() returns, and adds the full
 * stop that shown failure texts end with.
 */
#include "text/Failure.h"

#include "text/Utf8.h"

namespace skribel {

// utf8_ is encoded from message_, not from the moved-from argument; this holds only because
// message_ is declared before utf8_.
Failure::Failure(std::u16string message) : message_(std::move(message)), utf8_(encodeUtf8(message_)) {}

Failure::Failure(std::u16string message, std::size_t listLine) : Failure(std::move(message)) { listLine_ = listLine; }

std::u16string withFullStop(std::u16string_view message) {
    std::u16string text(message);
    // Compares code units: "x" (120) gets a full stop, while "," (44) and "." (46) do not.
    if (!text.empty() && text.back() > u'.') text += u'.';
    return text;
}

} // namespace skribel
