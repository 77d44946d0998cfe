#pragma once
// Number text: the integer texts of the grid settings and the decimal texts of the coordinate list.
// Both readings raise Failure with the message the user reads; they never fall back to a value.

#include "plot/Extended.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skribel {

// The process's one decimal separator, read by ParseDecimalText at every call. The window sets it
// from the user's locale at start and whenever the application hears that the locale changed.
extern char16_t DecimalSeparator;

// The separator that a locale's decimal symbol gives: the symbol when it is exactly one UTF-16 code
// unit long, else ".".
char16_t decimalSeparatorFor(std::u16string_view localeSymbol);

// Blanks, an optional sign, then "$", "x", "X", "0x", "0X" and hex digits (32 bits, two's complement)
// or decimal digits within the signed 32-bit range, and nothing after. Failure:
// "''<text>'' is not a valid integer value".
std::int32_t ParseIntegerText(std::u16string_view text);

// The other way: an integer's decimal digits, "-" before a negative one, as the settings file stores
// a grid setting and a worksheet numbers its entries.
std::u16string integerText(std::int64_t value);

// Blanks, sign, digits with at most one DecimalSeparator, an optional exponent, blanks. The value is
// the mantissa's digits accumulated in extended precision, then scaled by the power of ten.
// Failure, also on overflow of the extended range: "'<text>' is not a valid floating point value".
Extended ParseDecimalText(std::u16string_view text);
// The same for a text of ASCII characters, given as its bytes.
Extended ParseDecimalText(std::string_view asciiText);
// Both with `separator` in place of DecimalSeparator: for a parse on another thread, which must not
// read a variable that the window may set meanwhile.
Extended ParseDecimalText(std::u16string_view text, char16_t separator);
Extended ParseDecimalText(std::string_view asciiText, char16_t separator);

// Whether the list's lines may be read with readPlainDecimal under `separator`: its low 8 bits are
// no character that the line or the number grammar gives another meaning (a digit, a sign, ";", an
// exponent letter, a blank or a control character).
bool isPlainSeparator(char16_t separator);
// Reads the plain decimal that starts the bytes, if one does: an optional sign, then 1 to 18 digits
// with at most one separator among or after them. Returns how many bytes it read, with `value` what
// ParseDecimalText gives those bytes narrowed to a double, or 0 when no plain decimal starts there
// (the text then needs the full conversion). For the common line of a list, which is read a million
// times at a start.
std::size_t readPlainDecimal(std::string_view asciiText, char16_t separator, double& value);

} // namespace skribel
