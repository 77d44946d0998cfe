#pragma once
// SoftExtended against the x87's long double on random operands: every operation that the number
// text and the scaled values use, compared to the bit, with the failures (overflow, invalid) that
// each records. NaNs compare as NaNs: nothing reads which NaN an operation gives. The comparisons
// raise no failure that anything reads, so their flags are not compared.
//
// Random bit patterns alone would almost never meet the cases that matter, so the operands are drawn
// from a mix: the whole range, the values near 1 where integers and their halves lie, double's range
// and its edges, the subnormals and the top of the range, special values, and significands with long
// runs of zeros or ones (exact values, ties, carries). The second operand of a pair is often given an
// exponent close to the first one's, where sums cancel and quotients round.

#include "plot/Extended.h"

#if SKRIBEL_X87_LONG_DOUBLE

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace skribel::extended_differential {

inline long double hardwareOf(ExtendedBits bits) {
    long double x = 0;
    std::memcpy(&x, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &bits.signAndExponent, sizeof bits.signAndExponent);
    return x;
}

// The failures as SoftExtended records them.
inline unsigned hardwareFailures() {
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_INVALID);
    return ((raised & FE_OVERFLOW) != 0 ? soft_extended::kOverflow : 0u) |
           ((raised & FE_INVALID) != 0 ? soft_extended::kInvalid : 0u);
}

class Comparison {
public:
    explicit Comparison(std::uint64_t seed) : random_(seed) {}

    // Draws `pairs` pairs of operands and compares every operation on them.
    void run(std::uint64_t pairs) {
        for (std::uint64_t i = 0; i < pairs; ++i) comparePair();
        pairs_ += pairs;
    }

    std::uint64_t pairs() const { return pairs_; }
    std::uint64_t operations() const { return operations_; }
    std::uint64_t mismatches() const { return mismatches_; }
    // The first few mismatches, each with its operation and operands.
    const std::vector<std::string>& firstMismatches() const { return firstMismatches_; }

private:
    std::uint64_t next() { return random_(); }
    std::uint64_t below(std::uint64_t n) { return next() % n; }

    ExtendedBits operand() { return withExponent(exponentOf(below(8))); }

    // An exponent near `e`, within the finite range.
    ExtendedBits operandNear(int e) {
        const int near = e + static_cast<int>(below(141)) - 70;
        return withExponent(near < 0 ? 0 : near > 0x7FFE ? 0x7FFE : near);
    }

    int exponentOf(std::uint64_t kind) {
        constexpr int bias = 16383;
        switch (kind) {
        case 0: return static_cast<int>(below(0x7FFF));             // anywhere
        case 1: return bias - 66 + static_cast<int>(below(133));    // integers and halves, the 64-bit range
        case 2: return bias - 1140 + static_cast<int>(below(2280)); // double's range and both its edges
        case 3: return static_cast<int>(below(70));                 // subnormals and the smallest normals
        case 4: return 0x7FFE - static_cast<int>(below(70));        // the top of the range
        case 5: return -1;                                          // a special value
        default: return bias - 8 + static_cast<int>(below(17));     // small numbers, as lists hold
        }
    }

    ExtendedBits withExponent(int e) {
        const std::uint16_t sign = below(2) != 0 ? 0x8000 : 0;
        if (e < 0) {
            switch (below(5)) {
            case 0: return {sign, 0};                                                           // zero
            case 1: return {static_cast<std::uint16_t>(sign | 0x7FFF), kTop};                   // infinity
            case 2: return {static_cast<std::uint16_t>(sign | 0x7FFF), kQuiet | (next() >> 2)}; // NaN
            case 3: return {sign, 1};                                                       // the smallest subnormal
            default: return {static_cast<std::uint16_t>(sign | 0x7FFE), ~std::uint64_t{0}}; // the largest
            }
        }
        std::uint64_t significand = next();
        switch (below(6)) {
        case 0: significand &= ~std::uint64_t{0} << below(64); break;               // trailing zeros
        case 1: significand |= (std::uint64_t{1} << below(64)) - 1; break;          // trailing ones
        case 2: significand = (significand & ~std::uint64_t{0x7FF}) | 0x400; break; // a tie for double
        case 3: significand >>= below(64); break;                                   // few bits
        default: break;
        }
        significand = e == 0 ? significand & ~kTop : significand | kTop;
        return {static_cast<std::uint16_t>(sign | e), significand};
    }

    template <typename Soft, typename Hardware>
    void compareValue(const char* operation, ExtendedBits a, ExtendedBits b, Soft soft, Hardware hardware) {
        ++operations_;
        soft_extended::raisedFailures = 0;
        const SoftExtended s = soft();
        const unsigned softFailures = soft_extended::raisedFailures;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile long double h = hardware(); // stored before the flags are read
        const unsigned failures = hardwareFailures();
        const long double hv = h;
        const bool same = std::isnan(hv) ? !isFinite(s) && !(s == s) : bitsOf(s) == bitsOf(hv);
        if (!same || softFailures != failures) {
            mismatch(operation, a, b, describe(bitsOf(s)) + " failures " + std::to_string(softFailures),
                     describe(bitsOf(hv)) + " failures " + std::to_string(failures));
        }
    }

    template <typename Soft, typename Hardware>
    void compareDouble(const char* operation, ExtendedBits a, Soft soft, Hardware hardware) {
        ++operations_;
        soft_extended::raisedFailures = 0;
        const double s = soft();
        const unsigned softFailures = soft_extended::raisedFailures;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double h = hardware();
        const unsigned failures = hardwareFailures();
        const double hv = h;
        const bool same = std::isnan(hv) ? std::isnan(s) : bitsOfDouble(s) == bitsOfDouble(hv);
        if (!same || softFailures != failures) {
            mismatch(operation, a, a, std::to_string(bitsOfDouble(s)) + " failures " + std::to_string(softFailures),
                     std::to_string(bitsOfDouble(hv)) + " failures " + std::to_string(failures));
        }
    }

    template <typename T>
    void compareResult(const char* operation, ExtendedBits a, ExtendedBits b, T soft, T hardware) {
        ++operations_;
        if (soft != hardware) mismatch(operation, a, b, std::to_string(soft), std::to_string(hardware));
    }

    void comparePair() {
        const ExtendedBits a = operand();
        const ExtendedBits b = below(2) != 0 ? operandNear(a.signAndExponent & 0x7FFF) : operand();
        const SoftExtended sa = SoftExtended::fromBits(a), sb = SoftExtended::fromBits(b);
        volatile long double ha = hardwareOf(a), hb = hardwareOf(b);

        compareValue(
            "+", a, b, [&] { return sa + sb; }, [&] { return ha + hb; });
        compareValue(
            "-", a, b, [&] { return sa - sb; }, [&] { return ha - hb; });
        compareValue(
            "*", a, b, [&] { return sa * sb; }, [&] { return ha * hb; });
        compareValue(
            "/", a, b, [&] { return sa / sb; }, [&] { return ha / hb; });
        compareValue(
            "negate", a, a, [&] { return -sa; }, [&] { return -ha; });
        compareResult("==", a, b, sa == sb, ha == hb);
        compareResult("<", a, b, sa < sb, ha < hb);
        compareResult("<=", a, b, sa <= sb, ha <= hb);
        compareResult(">=", a, b, sa >= sb, ha >= hb);
        compareResult("isFinite", a, a, isFinite(sa), isFinite(static_cast<long double>(ha)));
        compareResult("binaryExponentOf", a, a, binaryExponentOf(sa), binaryExponentOf(static_cast<long double>(ha)));
        compareDouble(
            "to double", a, [&] { return static_cast<double>(sa); }, [&] { return static_cast<double>(ha); });

        const int power = below(4) == 0 ? static_cast<int>(below(66001)) - 33000 : static_cast<int>(below(301)) - 150;
        compareValue(
            "scaledByPowerOfTwo", a, a, [&] { return scaledByPowerOfTwo(sa, power); },
            [&] { return scaledByPowerOfTwo(static_cast<long double>(ha), power); });

        ++operations_;
        soft_extended::raisedFailures = 0;
        const std::int64_t softInteger = nearestInteger64(sa);
        const unsigned softFailures = soft_extended::raisedFailures;
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile std::int64_t hardwareInteger = nearestInteger64(static_cast<long double>(ha));
        const unsigned failures = hardwareFailures();
        if (softInteger != hardwareInteger ||
            (softFailures & soft_extended::kInvalid) != (failures & soft_extended::kInvalid))
            mismatch("nearestInteger64", a, a, std::to_string(softInteger), std::to_string(hardwareInteger));

        compareConversions();
    }

    // Conversions from double and from integers, and the scaled value's product of a 32-bit integer
    // and a double.
    void compareConversions() {
        const std::uint64_t doubleBits = next();
        double d;
        std::memcpy(&d, &doubleBits, sizeof d);
        volatile double hd = d;
        const ExtendedBits none{0, 0};
        compareValue(
            "from double", none, none, [&] { return SoftExtended(d); }, [&] { return static_cast<long double>(hd); });
        const std::uint64_t u = next() >> below(64);
        const auto i = static_cast<std::int64_t>(below(2) != 0 ? u : 0 - u);
        volatile std::uint64_t hu = u;
        volatile std::int64_t hi = i;
        compareValue(
            "from uint64", none, none, [&] { return SoftExtended(u); }, [&] { return static_cast<long double>(hu); });
        compareValue(
            "from int64", none, none, [&] { return SoftExtended(i); }, [&] { return static_cast<long double>(hi); });

        const auto s = static_cast<std::int32_t>(next() >> (32 + below(32)));
        const std::uint64_t valueBits = below(2) != 0 ? next() : withExponent(exponentOf(1)).significand;
        double v;
        std::memcpy(&v, &valueBits, sizeof v);
        if (below(2) != 0)
            v = static_cast<double>(static_cast<std::int64_t>(next() >> (1 + below(63)))) / (1 << below(8));
        volatile std::int32_t hs = s;
        volatile double hv = v;
        compareValue(
            "int32 * double", none, none, [&] { return SoftExtended(s) * v; },
            [&] { return static_cast<long double>(hs) * hv; });
        const SoftExtended product = SoftExtended(s) * v;
        const long double hardwareProduct = static_cast<long double>(hs) * hv;
        compareResult("nearestInteger64 of the product", bitsOf(product), bitsOf(product), nearestInteger64(product),
                      nearestInteger64(hardwareProduct));
    }

    static std::uint64_t bitsOfDouble(double x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits;
    }

    static std::string describe(ExtendedBits bits) {
        std::ostringstream out;
        out << std::hex << "{0x" << bits.signAndExponent << ", 0x" << bits.significand << "}";
        return out.str();
    }

    void mismatch(const char* operation, ExtendedBits a, ExtendedBits b, const std::string& soft,
                  const std::string& hardware) {
        ++mismatches_;
        if (firstMismatches_.size() < 20) {
            firstMismatches_.push_back(std::string(operation) + " " + describe(a) + " " + describe(b) + ": soft " +
                                       soft + ", x87 " + hardware);
        }
    }

    static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuiet = kTop | kTop >> 1;

    std::mt19937_64 random_;
    std::uint64_t pairs_ = 0;
    std::uint64_t operations_ = 0;
    std::uint64_t mismatches_ = 0;
    std::vector<std::string> firstMismatches_;
};

} // namespace skribel::extended_differential

#endif
