#pragma once
// A list written with the decimal comma (the program's samples are), rewritten for a process whose
// DecimalSeparator is another: otherwise each of its halves fails to convert there.

#include <string>
#include <string_view>

namespace skribel {

// listBytes (the list box's bytes, see plot/ListBytes.h) with every ',' of an entry, a line that holds
// a ';', written as `separator` in generalised UTF-8. Other lines (a sample's titles) and everything
// else stay as they are, line breaks included; with separator ',' nothing changes.
std::string withDecimalSeparator(std::string_view listBytes, char16_t separator);

} // namespace skribel
