// The conversions' arithmetic: x87 extended precision done with integers. Each operation is
// rounded to a 64-bit significand (nearest, ties to even) within x87's exponent range, its
// subnormals included; a result then goes to double by a second rounding. That double rounding
// is what the program's digits are: rounding the exact value once (binary128) or working in
// double shows other digits. Being integer arithmetic, it gives the same bits on every
// platform, whatever its long double and whatever the compiler does with floating-point
// contraction.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "kvarilan/overflow.h"

// KVARILAN_NO_INT128 builds the 128-bit integers from two 64-bit halves, as compilers without
// unsigned __int128 need; a test build uses it so that this path is compiled and run too.
#if defined(__SIZEOF_INT128__) && !defined(KVARILAN_NO_INT128)
#define KVARILAN_HAS_INT128 1
#else
#define KVARILAN_HAS_INT128 0
#endif

namespace kvarilan {
namespace detail {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

#if KVARILAN_HAS_INT128

__extension__ typedef unsigned __int128 U128;

constexpr U128 Make(std::uint64_t hi, std::uint64_t lo) {
    return U128{hi} << 64 | lo;
}
constexpr std::uint64_t Hi(U128 x) {
    return static_cast<std::uint64_t>(x >> 64);
}
constexpr std::uint64_t Lo(U128 x) {
    return static_cast<std::uint64_t>(x);
}
constexpr U128 Mul64(std::uint64_t a, std::uint64_t b) {
    return U128{a} * b;
}
// n / d with Hi(n) < d, so the quotient fits 64 bits.
constexpr std::uint64_t Div64(U128 n, std::uint64_t d, std::uint64_t& remainder) {
#if defined(__x86_64__)
    // One divq, which that bound keeps from trapping; the compiler would call a general
    // 128-bit division, a third of a conversion's time.
    if (!std::is_constant_evaluated()) {
        std::uint64_t q;
        __asm__("divq %[d]" : "=a"(q), "=d"(remainder) : [d] "r"(d), "a"(Lo(n)), "d"(Hi(n)));
        return q;
    }
#endif
    remainder = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
}

#else

// The few operations the arithmetic below needs, on two 64-bit halves.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    constexpr U128() = default;
    constexpr U128(std::uint64_t low) : lo(low) {}  // converts like the built-in type
    constexpr U128(std::uint64_t high, std::uint64_t low) : hi(high), lo(low) {}

    friend constexpr bool operator==(U128, U128) = default;
    friend constexpr U128 operator+(U128 a, U128 b) {
        const std::uint64_t low = a.lo + b.lo;
        return {a.hi + b.hi + (low < a.lo ? 1U : 0U), low};
    }
    friend constexpr U128 operator-(U128 a, U128 b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1U : 0U), a.lo - b.lo};
    }
    friend constexpr U128 operator|(U128 a, U128 b) { return {a.hi | b.hi, a.lo | b.lo}; }
    // Shifts by 0 to 127, as for the built-in type.
    friend constexpr U128 operator<<(U128 a, int n) {
        if (n == 0)
            return a;
        if (n >= 64)
            return {a.lo << (n - 64), 0};
        return {a.hi << n | a.lo >> (64 - n), a.lo << n};
    }
    friend constexpr U128 operator>>(U128 a, int n) {
        if (n == 0)
            return a;
        if (n >= 64)
            return {0, a.hi >> (n - 64)};
        return {a.hi >> n, a.lo >> n | a.hi << (64 - n)};
    }
};

constexpr U128 Make(std::uint64_t hi, std::uint64_t lo) {
    return {hi, lo};
}
constexpr std::uint64_t Hi(U128 x) {
    return x.hi;
}
constexpr std::uint64_t Lo(U128 x) {
    return x.lo;
}
constexpr U128 Mul64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a1 = a >> 32, a0 = a & 0xFFFFFFFF, b1 = b >> 32, b0 = b & 0xFFFFFFFF;
    const std::uint64_t low = a0 * b0, mid1 = a1 * b0, mid2 = a0 * b1;
    const std::uint64_t middle = (low >> 32) + (mid1 & 0xFFFFFFFF) + (mid2 & 0xFFFFFFFF);
    return {a1 * b1 + (mid1 >> 32) + (mid2 >> 32) + (middle >> 32),
            middle << 32 | (low & 0xFFFFFFFF)};
}
// n / d with Hi(n) < d and the top bit of d set (the divisors here are significands): schoolbook
// division in 32-bit digits, each estimated from the top two and corrected at most twice.
constexpr std::uint64_t Div64(U128 n, std::uint64_t d, std::uint64_t& remainder) {
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFF;
    auto digit = [&](std::uint64_t high, std::uint64_t next) {  // (high:next) / d, one digit
        std::uint64_t q = high / d1, r = high % d1;
        while (q > 0xFFFFFFFF || q * d0 > (r << 32 | next)) {
            --q;
            r += d1;
            if (r > 0xFFFFFFFF)
                break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(n.hi, n.lo >> 32);
    const std::uint64_t middle = (n.hi << 32 | n.lo >> 32) - q1 * d;
    const std::uint64_t q0 = digit(middle, n.lo & 0xFFFFFFFF);
    remainder = (middle << 32 | (n.lo & 0xFFFFFFFF)) - q0 * d;
    return q1 << 32 | q0;
}

#endif

constexpr int CountlZero(U128 x) {
    return Hi(x) != 0 ? std::countl_zero(Hi(x)) : 64 + std::countl_zero(Lo(x));
}

// x >> n, with the lowest bit set when any bit shifted out was: rounding at a place well above
// that bit then goes as it would for the exact value.
constexpr U128 ShiftRightSticky(U128 x, int n) {
    if (n == 0)
        return x;
    if (n >= 128)
        return U128{x == U128{0} ? 0U : 1U};
    return (x >> n) | U128{(x << (128 - n)) == U128{0} ? 0U : 1U};
}

}  // namespace detail

// A value of x87's 80-bit format: zero, infinity, or significand × 2^exponent with the
// significand's top bit set (x87's subnormals are held normalised and marked by their exponent).
// Operations must not make a NaN: no 0 × ∞, ∞ − ∞ or division by zero.
class Extended {
  public:
    // x87's own fields, as the format stores them.
    struct Fields {
        bool negative;
        int biasedExponent;         // 0 for zero and subnormals, 0x7FFF for infinity
        std::uint64_t significand;  // with its explicit integer bit
        friend constexpr bool operator==(const Fields&, const Fields&) = default;
    };

    constexpr Extended() = default;

    // Exact: every double is an extended value. A NaN is taken for an infinity.
    constexpr explicit Extended(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        negative_ = (bits >> 63) != 0;
        const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (biased == 0x7FF) {
            *this = Infinity(negative_);
        } else if (biased != 0) {
            significand_ = (fraction | std::uint64_t{1} << 52) << 11;
            exponent_ = biased - 1075 - 11;
        } else if (fraction != 0) {
            const int shift = std::countl_zero(fraction);
            significand_ = fraction << shift;
            exponent_ = -1074 - shift;
        }
    }

    // From x87's fields; a valid encoding (normal, subnormal, zero or infinity) is expected.
    static constexpr Extended FromFields(Fields fields) {
        if (fields.biasedExponent == 0x7FFF)
            return Infinity(fields.negative);
        if (fields.significand == 0)
            return Extended(fields.negative, 0, 0);
        const int shift = std::countl_zero(fields.significand);  // 0 unless subnormal
        return Extended(fields.negative, fields.significand << shift,
                        (fields.biasedExponent == 0 ? 1 : fields.biasedExponent) - kBias - shift);
    }

    constexpr Fields ToFields() const {
        if (significand_ == 0)
            return {negative_, 0, 0};
        if (exponent_ == kInfinityExponent)
            return {negative_, 0x7FFF, detail::kTopBit};
        if (exponent_ < kMinExponent)
            return {negative_, 0, significand_ >> (kMinExponent - exponent_)};
        return {negative_, exponent_ + kBias, significand_};
    }

    // Rounded to double, nearest with ties to even; beyond the double range it is an infinity.
    constexpr double ToDouble() const {
        const std::uint64_t sign = negative_ ? detail::kTopBit : 0;
        if (significand_ == 0)
            return std::bit_cast<double>(sign);
        const int top = exponent_ + 63;  // the leading bit's exponent
        if (top > 1023)
            return std::bit_cast<double>(sign | kDoubleInfinity);
        // A normal double keeps 53 of the 64 bits, a subnormal one fewer.
        const int dropped = top >= -1022 ? 11 : 11 + (-1022 - top);
        std::uint64_t kept = 0;
        std::uint64_t rest = 1;  // the dropped bits, scaled so that a half is kTopBit
        if (dropped < 64) {
            kept = significand_ >> dropped;
            rest = significand_ << (64 - dropped);
        } else if (dropped == 64) {
            rest = significand_;
        }
        kept += RoundsUp(rest, kept);
        // A normal double's exponent field plus the significand with its leading bit: a carry
        // out of the significand moves the exponent on, up to infinity's encoding.
        const std::uint64_t bits =
            top >= -1022 ? (static_cast<std::uint64_t>(top + 1022) << 52) + kept : kept;
        return std::bit_cast<double>(sign | bits);
    }

    constexpr Extended operator-() const { return Extended(!negative_, significand_, exponent_); }

    friend constexpr bool operator==(const Extended&, const Extended&) = default;

    friend constexpr Extended operator*(Extended a, Extended b) {
        const bool negative = a.negative_ != b.negative_;
        if (a.significand_ == 0 || b.significand_ == 0)
            return Extended(negative, 0, 0);
        const detail::U128 product = detail::Mul64(a.significand_, b.significand_);
        // [1, 2) × [1, 2) is in [1, 4): normalise by one place when below 2.
        const int shift = detail::Hi(product) < detail::kTopBit ? 1 : 0;
        return Round(negative, product << shift, a.exponent_ + b.exponent_ - shift);
    }

    // b must not be zero.
    friend constexpr Extended operator/(Extended a, Extended b) {
        const bool negative = a.negative_ != b.negative_;
        if (a.significand_ == 0)
            return Extended(negative, 0, 0);
        // Halve the dividend when it is the larger significand, so the quotient has 64 bits.
        const int halve = a.significand_ >= b.significand_ ? 1 : 0;
        std::uint64_t remainder = 0;
        const std::uint64_t quotient =
            detail::Div64(detail::Make(a.significand_, 0) >> halve, b.significand_, remainder);
        // The remainder against half the divisor stands for the bits beyond the quotient. It is
        // never exactly half: the dividend's odd part would be the odd 2q+1 times the divisor's,
        // more than 64 bits.
        const std::uint64_t below = std::uint64_t{remainder != 0} |
                                    std::uint64_t{remainder > b.significand_ - remainder} << 63;
        return Round(negative, detail::Make(quotient, below),
                     a.exponent_ - b.exponent_ - 128 + halve);
    }

    friend constexpr Extended operator+(Extended a, Extended b) {
        if (b.significand_ == 0)
            return a.significand_ != 0 ? a : Extended(a.negative_ && b.negative_, 0, 0);
        if (a.significand_ == 0)
            return b;
        if (a.exponent_ < b.exponent_ ||
            (a.exponent_ == b.exponent_ && a.significand_ < b.significand_))
            std::swap(a, b);  // |a| >= |b|, so a difference is not negative
        // One bit of room for a carry; b's bits shifted past the end leave a sticky bit. When
        // any are, b is below a / 2^62, so a difference loses at most two places and the sticky
        // bit stays far below the rounding place.
        const detail::U128 x = detail::Make(a.significand_, 0) >> 1;
        const detail::U128 y = detail::ShiftRightSticky(detail::Make(b.significand_, 0) >> 1,
                                                        a.exponent_ - b.exponent_);
        const detail::U128 sum = a.negative_ == b.negative_ ? x + y : x - y;
        if (sum == detail::U128{0})
            return Extended();  // x - x is +0
        const int shift = detail::CountlZero(sum);
        return Round(a.negative_, sum << shift, a.exponent_ - 63 - shift);
    }

    friend constexpr Extended operator-(Extended a, Extended b) { return a + -b; }

  private:
    static constexpr int kBias = 16383 + 63;  // x87's bias, counted from the significand's end
    static constexpr int kMinExponent = 1 - kBias;       // the smallest normal's, and subnormals'
    static constexpr int kMaxExponent = 0x7FFE - kBias;  // the largest finite value's
    // Far beyond the range yet safe to add: operations on an infinity come out right (x / ∞ is
    // zero, the rest infinite) without a test of their own.
    static constexpr int kInfinityExponent = 1 << 24;
    static constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;

    constexpr Extended(bool negative, std::uint64_t significand, int exponent)
        : significand_(significand), exponent_(exponent), negative_(negative) {}

    static constexpr Extended Infinity(bool negative) {
        return Extended(negative, detail::kTopBit, kInfinityExponent);
    }

    // 1 when dropping `rest` (a half is kTopBit) from `kept` rounds up: past half, or half
    // with an odd kept part.
    static constexpr std::uint64_t RoundsUp(std::uint64_t rest, std::uint64_t kept) {
        // Bitwise, not branches: the way a result rounds is as good as random.
        return (std::uint64_t{rest > detail::kTopBit} |
                (std::uint64_t{rest == detail::kTopBit} & kept)) &
               1;
    }

    // Rounds m × 2^exponent, m with its top bit set, to 64 bits within x87's range.
    static constexpr Extended Round(bool negative, detail::U128 m, int exponent) {
        int e = exponent + 64;  // the exponent of the 64 bits kept
        if (e < kMinExponent) {
            // Subnormal: fewer bits are kept, at the smallest exponent.
            m = detail::ShiftRightSticky(m, kMinExponent - e);
            e = kMinExponent;
        }
        const std::uint64_t kept = detail::Hi(m);
        std::uint64_t significand = kept + RoundsUp(detail::Lo(m), kept);
        if (significand < kept) {  // carried out of all ones
            significand = detail::kTopBit;
            ++e;
        }
        if (significand < detail::kTopBit) {  // subnormal or zero
            if (significand == 0)
                return Extended(negative, 0, 0);
            const int shift = std::countl_zero(significand);
            significand <<= shift;
            e -= shift;
        }
        if (e > kMaxExponent)
            return Infinity(negative);
        return Extended(negative, significand, e);
    }

    std::uint64_t significand_ = 0;  // top bit set, or 0 for zero
    int exponent_ = 0;               // value = significand_ × 2^exponent_
    bool negative_ = false;
};

// Rounds to double; a result beyond the double range is the conversion's overflow.
inline double RoundToDouble(Extended value) {
    const double rounded = value.ToDouble();
    if (std::isinf(rounded))
        throw OverflowError();
    return rounded;
}

}  // namespace kvarilan
