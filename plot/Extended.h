#pragma once
// Extended precision, the number text's arithmetic: the 80-bit format with a 64-bit significand,
// rounded to nearest, ties to even. `Extended` is the hardware's long double where that is the x87
// format, and SoftExtended elsewhere (or everywhere, with SKRIBEL_SOFT_EXTENDED defined), with the
// same results to the bit. Both take +, -, *, /, comparisons, conversion from double and from
// integers, static_cast<double> (a second rounding) and the functions below.

#include "plot/SoftExtended.h"

#include <cfloat>

// Where long double is the x87's 80-bit type, its functions by the names the software type's have:
// the hardware type, and the reference against which the software one is tested.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define SKRIBEL_X87_LONG_DOUBLE 1
#include <cfenv>
#include <cmath>
#include <cstring>
#endif

namespace skribel {

#if SKRIBEL_X87_LONG_DOUBLE

inline bool isFinite(long double x) { return std::isfinite(x); }
inline ExtendedBits bitsOf(long double x) {
    ExtendedBits bits{};
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof bits.signAndExponent);
    return bits;
}
inline long double scaledByPowerOfTwo(long double x, int n) { return std::ldexp(x, n); }
inline int binaryExponentOf(long double x) { return std::ilogb(x); }
// One instruction where errno is not kept; beyond the signed 64-bit range, and for NaN, INT64_MIN.
inline std::int64_t nearestInteger64(long double x) { return std::llrint(x); }

#endif

#if SKRIBEL_X87_LONG_DOUBLE && !defined(SKRIBEL_SOFT_EXTENDED)

using Extended = long double;

// The failures that extended arithmetic records, in the floating-point status flags.
inline void clearExtendedFailures() { std::feclearexcept(FE_OVERFLOW | FE_INVALID); }
inline bool extendedFailuresRaised() { return std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0; }
// Floating-point arithmetic has no side effect that the compiler sees, so it may otherwise move the
// computation of `value` past the flag test that follows.
inline void settle(long double& value) { __asm__ __volatile__("" : "+m"(value) : : "memory"); }

#else

using Extended = SoftExtended;

inline void clearExtendedFailures() { soft_extended::raisedFailures = 0; }
inline bool extendedFailuresRaised() { return soft_extended::raisedFailures != 0; }
// The software type's failures are stores the compiler sees: nothing can move past the test.
inline void settle(SoftExtended&) {}

#endif

} // namespace skribel
