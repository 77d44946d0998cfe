#pragma once
// The 80-bit extended format in software, for where the hardware has none (wasm, arm64): a sign, a
// 15-bit exponent and a 64-bit significand with its integer bit. Every result is rounded once to the
// nearest value, ties to even, with gradual underflow, as the x87 rounds at its extended precision,
// and a narrowing to double rounds that result once more. An overflow to infinity and an invalid
// operation (infinity minus infinity, zero times infinity, 0/0, infinity/infinity, an integer out of
// range, a signalling NaN double) are recorded for the calling thread, as the hardware records them in
// its status flags. Only quiet NaNs are made; which NaN a NaN operand gives is not the x87's, and nothing reads it.

#include <bit>
#include <climits>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace skribel {

// The fields of an extended value as the x87 stores them: the sign and the biased exponent in 16
// bits, and the 64-bit significand with its explicit integer bit.
struct ExtendedBits {
    std::uint16_t signAndExponent;
    std::uint64_t significand;
    bool operator==(const ExtendedBits&) const = default;
};

namespace soft_extended {

constexpr unsigned kOverflow = 1;
constexpr unsigned kInvalid = 2;
inline thread_local unsigned raisedFailures = 0;
inline void raise(unsigned failure) { raisedFailures |= failure; }

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr int kMaxBiasedExponent = 0x7FFF;
// A significand s with biased exponent e >= 1 stands for s * 2^(e - kExponentOffset); a subnormal
// one (e = 0) for s * 2^(1 - kExponentOffset).
constexpr int kExponentOffset = 16383 + 63;

// A 128-bit unsigned integer in two words, without a compiler's extension.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// floor(n / d) and the remainder, for a divisor with its top bit set and n.high < d, so that the
// quotient fits a word: long division in 32-bit digits, each digit estimated from the divisor's top
// half and corrected at most twice.
constexpr std::uint64_t divide(Wide n, std::uint64_t d, std::uint64_t& remainder) {
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = n.low >> 32, n0 = n.low & 0xFFFFFFFFu;
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1, rest = top - q * d1;
        while (q >= base || q * d0 > ((rest << 32) | next)) {
            --q;
            rest += d1;
            if (rest >= base) break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(n.high, n1);
    const std::uint64_t middle = ((n.high << 32) | n1) - q1 * d; // below d: the next partial dividend
    const std::uint64_t q0 = digit(middle, n0);
    remainder = ((middle << 32) | n0) - q0 * d;
    return (q1 << 32) | q0;
}

constexpr int leadingZeros(Wide w) { return w.high != 0 ? std::countl_zero(w.high) : 64 + std::countl_zero(w.low); }

// w shifted left by 0 to 127 bits.
constexpr Wide shiftedLeft(Wide w, int count) {
    if (count == 0) return w;
    if (count >= 64) return {w.low << (count - 64), 0};
    return {(w.high << count) | (w.low >> (64 - count)), w.low << count};
}

// w shifted right, with any bit shifted out kept as the lowest bit ("sticky"): far enough below the
// place where the result rounds to decide a tie, and all the rounding needs to know of them.
constexpr Wide shiftedRightSticky(Wide w, std::int64_t count) {
    if (count == 0) return w;
    if (count >= 128) return {0, (w.high | w.low) != 0 ? 1u : 0u};
    Wide kept;
    std::uint64_t lost;
    if (count >= 64) {
        const int c = static_cast<int>(count - 64);
        kept = {0, c == 0 ? w.high : w.high >> c};
        lost = w.low | (c == 0 ? 0 : w.high << (64 - c));
    } else {
        const int c = static_cast<int>(count);
        kept = {w.high >> c, (w.low >> c) | (w.high << (64 - c))};
        lost = w.low << (64 - c);
    }
    kept.low |= lost != 0 ? 1u : 0u;
    return kept;
}

// Whether a kept value rounds up when `below` holds the bits after it, the first one worth a half.
constexpr bool roundsUp(std::uint64_t kept, std::uint64_t below) {
    const bool half = (below & kTopBit) != 0;
    return half && ((below << 1) != 0 || (kept & 1) != 0);
}

} // namespace soft_extended

class SoftExtended {
public:
    constexpr SoftExtended() = default;

    // Exact: every double and every 64-bit integer has an extended value.
    constexpr SoftExtended(double value) { // NOLINT: converts implicitly, as long double does
        using namespace soft_extended;
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // A signalling NaN (its top fraction bit clear) is quieted, an invalid operation.
            if (fraction != 0 && (fraction >> 51) == 0 && !std::is_constant_evaluated()) raise(kInvalid);
            *this = fraction == 0 ? infinity(negative) : nan(negative, fraction << 11);
        } else if (exponent == 0) {
            *this = fraction == 0 ? zero(negative) : fromMagnitude(negative, fraction, -1074);
        } else {
            *this = fromMagnitude(negative, fraction | (std::uint64_t{1} << 52), exponent - 1075);
        }
    }

    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) constexpr SoftExtended(
        Integer value) { // NOLINT: converts implicitly, as long double does
        bool negative = false;
        if constexpr (std::is_signed_v<Integer>) negative = value < 0;
        const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        *this = magnitude == 0 ? SoftExtended() : fromMagnitude(negative, magnitude, 0);
    }

    static constexpr SoftExtended fromBits(ExtendedBits bits) {
        SoftExtended x;
        x.signAndExponent_ = bits.signAndExponent;
        x.significand_ = bits.significand;
        return x;
    }
    constexpr ExtendedBits bits() const { return {signAndExponent_, significand_}; }

    // Rounded once to double's 53 bits, subnormal or not; beyond double's range infinity, an overflow.
    constexpr explicit operator double() const {
        using namespace soft_extended;
        const std::uint64_t sign = std::uint64_t{negative()} << 63;
        if (biasedExponent() == kMaxBiasedExponent) {
            if (significand_ == kTopBit) return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
            return std::bit_cast<double>(sign | (std::uint64_t{0xFFF} << 51) |
                                         ((significand_ >> 11) & 0x7FFFFFFFFFFFFull));
        }
        if (isZero()) return std::bit_cast<double>(sign);
        const Finite f = finite();
        // f.significand * 2^f.exponent = m * 2^(E - 1075) with m of 53 bits where E >= 1.
        std::int64_t e = std::int64_t{f.exponent} + 11 + 1075;
        if (e >= 1) {
            std::uint64_t kept = f.significand >> 11;
            if (roundsUp(kept, f.significand << 53)) ++kept;
            if ((kept >> 53) != 0) {
                kept >>= 1;
                ++e;
            }
            if (e >= 0x7FF) {
                if (!std::is_constant_evaluated()) raise(kOverflow);
                return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
            }
            return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e) << 52) |
                                         (kept & ~(std::uint64_t{1} << 52)));
        }
        // A subnormal double: m * 2^-1074, m below 2^52; rounding up to 2^52 makes the smallest normal.
        const std::int64_t shift = 11 + 1 - e;
        if (shift > 64) return std::bit_cast<double>(sign); // below half the smallest subnormal
        std::uint64_t kept = shift == 64 ? 0 : f.significand >> shift;
        if (roundsUp(kept, shift == 64 ? f.significand : f.significand << (64 - shift))) ++kept;
        return std::bit_cast<double>(sign | kept);
    }

    constexpr SoftExtended operator-() const {
        SoftExtended x = *this;
        x.signAndExponent_ ^= 0x8000;
        return x;
    }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return sum(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return sum(a, -b); }

    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
        using namespace soft_extended;
        const bool negative = a.negative() != b.negative();
        if (a.isNan() || b.isNan()) return a.isNan() ? a : b;
        if (a.isInfinite() || b.isInfinite()) {
            if (a.isZero() || b.isZero()) return invalid();
            return infinity(negative);
        }
        if (a.isZero() || b.isZero()) return zero(negative);
        const Finite fa = a.finite(), fb = b.finite();
        return rounded(negative, multiply(fa.significand, fb.significand), std::int64_t{fa.exponent} + fb.exponent);
    }

    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
        using namespace soft_extended;
        const bool negative = a.negative() != b.negative();
        if (a.isNan() || b.isNan()) return a.isNan() ? a : b;
        if (a.isInfinite()) return b.isInfinite() ? invalid() : infinity(negative);
        if (b.isInfinite()) return zero(negative);
        if (b.isZero()) return a.isZero() ? invalid() : infinity(negative);
        if (a.isZero()) return zero(negative);
        const Finite fa = a.finite(), fb = b.finite();
        // Both significands have their top bit set: a's, shifted so that it is below b's, over b
        // gives 64 quotient bits, and the remainder over b 64 more; what is left is sticky.
        const bool shifted = fa.significand >= fb.significand;
        const Wide dividend = shifted ? Wide{fa.significand >> 1, fa.significand << 63} : Wide{fa.significand, 0};
        std::uint64_t remainder = 0;
        const std::uint64_t high = divide(dividend, fb.significand, remainder);
        const std::uint64_t low = divide({remainder, 0}, fb.significand, remainder);
        const std::int64_t exponent = std::int64_t{fa.exponent} - fb.exponent - 128 + (shifted ? 1 : 0);
        return rounded(negative, {high, low | (remainder != 0 ? 1u : 0u)}, exponent);
    }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        if (a.isNan() || b.isNan()) return false;
        return (a.isZero() && b.isZero()) || a.bits() == b.bits();
    }
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
        if (a.isNan() || b.isNan()) return std::partial_ordering::unordered;
        if (a.isZero() && b.isZero()) return std::partial_ordering::equivalent;
        if (a.negative() != b.negative())
            return a.negative() ? std::partial_ordering::less : std::partial_ordering::greater;
        // Same sign: the encodings order the magnitudes, exponent first.
        const auto magnitude = (a.biasedExponent() <=> b.biasedExponent()) != 0
                                   ? a.biasedExponent() <=> b.biasedExponent()
                                   : a.significand_ <=> b.significand_;
        return a.negative() ? 0 <=> magnitude : magnitude <=> 0;
    }

    friend constexpr bool isFinite(SoftExtended x) { return x.biasedExponent() != soft_extended::kMaxBiasedExponent; }
    friend constexpr ExtendedBits bitsOf(SoftExtended x) { return x.bits(); }

    // x * 2^n, rounded where it falls among the subnormals; an overflow beyond the range.
    friend constexpr SoftExtended scaledByPowerOfTwo(SoftExtended x, int n) {
        if (!isFinite(x) || x.isZero()) return x;
        const Finite f = x.finite();
        return rounded(x.negative(), {f.significand, 0}, std::int64_t{f.exponent} - 64 + n);
    }

    // The exponent of x as a normal number: x = m * 2^e with 1 <= |m| < 2. FP_ILOGB0 for zero,
    // INT_MAX for infinity and FP_ILOGBNAN for NaN, as ilogb.
    friend constexpr int binaryExponentOf(SoftExtended x) {
        if (x.isZero()) return FP_ILOGB0;
        if (x.isNan()) return FP_ILOGBNAN;
        if (x.isInfinite()) return INT_MAX;
        return x.finite().exponent + 63;
    }

    // x rounded to the nearest integer, ties to even; outside the signed 64-bit range, and for NaN,
    // INT64_MIN (the x87's "integer indefinite") and an invalid operation.
    friend constexpr std::int64_t nearestInteger64(SoftExtended x) {
        using namespace soft_extended;
        if (x.isZero()) return 0;
        if (!isFinite(x)) return outOfInt64Range();
        const Finite f = x.finite(); // |x| = significand * 2^exponent
        if (f.exponent >= 0)
            return x.negative() && f.significand == kTopBit && f.exponent == 0 ? INT64_MIN : outOfInt64Range();
        if (f.exponent < -64) return 0; // below a half
        const int shift = -f.exponent;
        std::uint64_t magnitude = shift == 64 ? 0 : f.significand >> shift;
        if (roundsUp(magnitude, shift == 64 ? f.significand : f.significand << (64 - shift))) ++magnitude;
        if (magnitude > (x.negative() ? kTopBit : kTopBit - 1)) return outOfInt64Range();
        return x.negative() ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    }

private:
    // A finite non-zero value as significand * 2^exponent, the significand's top bit set.
    struct Finite {
        std::uint64_t significand;
        int exponent;
    };

    constexpr bool negative() const { return (signAndExponent_ & 0x8000) != 0; }
    constexpr int biasedExponent() const { return signAndExponent_ & 0x7FFF; }
    constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }
    constexpr bool isInfinite() const {
        return biasedExponent() == soft_extended::kMaxBiasedExponent && significand_ == soft_extended::kTopBit;
    }
    constexpr bool isNan() const { return !isFinite(*this) && !isInfinite(); }

    constexpr Finite finite() const {
        const int e = biasedExponent();
        const int zeros = std::countl_zero(significand_); // 0 but for a subnormal
        return {significand_ << zeros, (e == 0 ? 1 : e) - soft_extended::kExponentOffset - zeros};
    }

    static constexpr SoftExtended packed(bool negative, int biasedExponent, std::uint64_t significand) {
        return fromBits({static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent), significand});
    }
    static constexpr SoftExtended zero(bool negative) { return packed(negative, 0, 0); }
    static constexpr SoftExtended infinity(bool negative) {
        return packed(negative, soft_extended::kMaxBiasedExponent, soft_extended::kTopBit);
    }
    static constexpr SoftExtended nan(bool negative, std::uint64_t payload) {
        return packed(negative, soft_extended::kMaxBiasedExponent,
                      soft_extended::kTopBit | (soft_extended::kTopBit >> 1) | payload);
    }
    // The x87's default NaN, the "real indefinite", and an invalid operation.
    static SoftExtended invalid() {
        soft_extended::raise(soft_extended::kInvalid);
        return nan(true, 0);
    }
    static std::int64_t outOfInt64Range() {
        soft_extended::raise(soft_extended::kInvalid);
        return INT64_MIN;
    }

    // magnitude * 2^exponent, exactly: a non-zero 64-bit magnitude and an exponent within the range.
    static constexpr SoftExtended fromMagnitude(bool negative, std::uint64_t magnitude, int exponent) {
        return rounded(negative, {magnitude, 0}, std::int64_t{exponent} - 64);
    }

    // w * 2^exponent rounded once to the format: to nearest, ties to even, subnormal where it is
    // tiny, infinity and an overflow where it is too large.
    static constexpr SoftExtended rounded(bool negative, soft_extended::Wide w, std::int64_t exponent) {
        using namespace soft_extended;
        if (w.high == 0 && w.low == 0) return zero(negative);
        const int zeros = leadingZeros(w);
        w = shiftedLeft(w, zeros);
        // Now w.high is the significand before rounding, worth 2^(exponent - zeros + 64) a unit.
        std::int64_t e = exponent - zeros + 64 + kExponentOffset;
        if (e < 1) {
            w = shiftedRightSticky(w, 1 - e);
            e = 0;
        }
        std::uint64_t significand = w.high;
        if (roundsUp(significand, w.low)) {
            ++significand;
            if (significand == 0) { // carried out of a normal significand
                significand = kTopBit;
                ++e;
            }
        }
        if (e == 0 && (significand & kTopBit) != 0) e = 1; // a subnormal rounded up to the smallest normal
        if (e >= kMaxBiasedExponent) {
            if (!std::is_constant_evaluated()) raise(kOverflow);
            return infinity(negative);
        }
        return packed(negative, static_cast<int>(e), significand);
    }

    static constexpr SoftExtended sum(SoftExtended a, SoftExtended b) {
        using namespace soft_extended;
        if (a.isNan() || b.isNan()) return a.isNan() ? a : b;
        if (a.isInfinite() || b.isInfinite()) {
            if (a.isInfinite() && b.isInfinite() && a.negative() != b.negative()) return invalid();
            return a.isInfinite() ? a : b;
        }
        if (a.isZero() || b.isZero()) {
            if (!a.isZero()) return a;
            if (!b.isZero()) return b;
            return zero(a.negative() && b.negative());
        }
        Finite fa = a.finite(), fb = b.finite();
        bool negative = a.negative();
        bool subtract = a.negative() != b.negative();
        if (fa.exponent < fb.exponent || (fa.exponent == fb.exponent && fa.significand < fb.significand)) {
            std::swap(fa, fb);
            negative = b.negative();
        }
        // The larger one a bit down in the wide word, so that the sum cannot carry out of it.
        const Wide larger{fa.significand >> 1, fa.significand << 63};
        const Wide smaller =
            shiftedRightSticky({fb.significand >> 1, fb.significand << 63}, std::int64_t{fa.exponent} - fb.exponent);
        Wide w;
        if (subtract) {
            w = {larger.high - smaller.high - (larger.low < smaller.low ? 1u : 0u), larger.low - smaller.low};
            if (w.high == 0 && w.low == 0) return zero(false); // x - x is +0 when rounding to nearest
        } else {
            w.low = larger.low + smaller.low;
            w.high = larger.high + smaller.high + (w.low < larger.low ? 1u : 0u);
        }
        return rounded(negative, w, std::int64_t{fa.exponent} - 63);
    }

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

} // namespace skribel
