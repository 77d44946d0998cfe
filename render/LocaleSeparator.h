#pragma once
// The decimal separator from the process's locale, for the tool that has no Qt to ask.

namespace skribel {

// The separator for a C locale's decimal point (localeconv()->decimal_point, in UTF-8): that
// character when it is exactly one UTF-16 code unit, else "." (also for null or an empty text).
char16_t decimalSeparatorOfDecimalPoint(const char* decimalPoint);

// Sets the process's locale from the environment (LC_ALL, LC_NUMERIC, LANG) and returns the separator
// of its decimal point; a locale that is not installed leaves "C" and so ".".
char16_t localeDecimalSeparator();

} // namespace skribel
