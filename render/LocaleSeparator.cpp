/*
 * Gets the decimal separator from the C locale: localeDecimalSeparator adopts the environment's
 * locale and passes its decimal point to decimalSeparatorFor.
 */
#include "render/LocaleSeparator.h"

#include "plot/NumberText.h"
#include "text/Utf8.h"

#include <clocale>

namespace skribel {

char16_t decimalSeparatorOfDecimalPoint(const char* decimalPoint) {
    return decimalSeparatorFor(decimalPoint == nullptr ? std::u16string() : decodeUtf8Lenient(decimalPoint));
}

char16_t localeDecimalSeparator() {
    std::setlocale(LC_ALL, "");
    return decimalSeparatorOfDecimalPoint(std::localeconv()->decimal_point);
}

} // namespace skribel
