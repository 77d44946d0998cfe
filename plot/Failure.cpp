/*
 * Stores the message, then its UTF-8 copy for what(), encoded from message_, which is declared and
 * so initialised first.
 */
#include "plot/Failure.h"

#include "store/Utf8.h"

namespace skribel {

Failure::Failure(std::u16string message) : message_(std::move(message)), utf8_(encodeUtf8(message_)) {}

} // namespace skribel
