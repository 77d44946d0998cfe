#pragma once
// Extended values in a test's messages: their fields in hex, the sign and exponent first.

#include "plot/Extended.h"

#include <ostream>

namespace skribel {

inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
    *out << std::hex << "{0x" << bits.signAndExponent << ", 0x" << bits.significand << "}" << std::dec;
}

inline void PrintTo(const SoftExtended& x, std::ostream* out) { PrintTo(x.bits(), out); }

} // namespace skribel
