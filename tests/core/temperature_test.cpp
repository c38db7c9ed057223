/*
 * Checks temperature conversion by the texts it writes, in two independent ways. A table lists the
 * exact writes for chosen inputs, and a sweep of ordinary inputs compares each written text with a
 * reference worked out in big-integer binary arithmetic. In both, typed text goes through
 * ParseNumber, ConvertTemperature and a RecordingSink; in the sweep the same double also goes
 * through ReferenceTemperature and FormatResult. Parsing and formatting use the current decimal
 * separator, so a SeparatorGuard has to be in place first. Two further tests fix what has been
 * written when a conversion throws.
 */
#include "kvarilan/temperature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kvarilan/numbertext.h"
#include "kvarilan/overflow.h"
#include "recording_sink.h"
#include "separator_guard.h"

namespace kvarilan {
namespace {

using test::RecordingSink;
using test::SeparatorGuard;
using test::Writes;

// The expected list holds the three scales other than the source, in ascending code order; the
// source itself is not written back.
struct TemperatureCase {
    const char* name;
    UnitCode source;
    const char* typed;
    Writes expected;
};

void PrintTo(const TemperatureCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertTemperatureWrites : public testing::TestWithParam<TemperatureCase> {};

TEST_P(ConvertTemperatureWrites, ExtendedPrecisionDigits) {
    SeparatorGuard comma(U',');
    const TemperatureCase& c = GetParam();
    const std::optional<double> x = ParseNumber(c.typed);
    // Stops the test here if the text does not parse, since x is dereferenced below.
    ASSERT_TRUE(x);
    RecordingSink sink;
    ConvertTemperature(c.source, *x, sink);
    // Comparing whole vectors checks the order, the codes and the texts, and also that there are
    // no extra writes.
    EXPECT_EQ(sink.writes, c.expected);
}

// For 36,6 °C the Fahrenheit text is 36.6 × 1.8 + 32 = 97.88 and the Réaumur text 36.6 × 0.8 =
// 29.28. In the typed-offset row the tiny remainder is the gap between 273.15 and its nearest
// double, and Réaumur shows 0.8 of it.
INSTANTIATE_TEST_SUITE_P(
    Examples, ConvertTemperatureWrites,
    testing::Values(
        // The double nearest 273.15 lies below it, so four digits round down.
        TemperatureCase{"celsius_zero", kCelsius, "0", {{102, "273,1"}, {103, "32"}, {104, "0"}}},
        TemperatureCase{
            "celsius_boiling", kCelsius, "100", {{102, "373,1"}, {103, "212"}, {104, "80"}}},
        TemperatureCase{
            "celsius_minus_forty", kCelsius, "-40", {{102, "233,2"}, {103, "-40"}, {104, "-32"}}},
        TemperatureCase{
            "celsius_body", kCelsius, "36,6", {{102, "309,8"}, {103, "97,88"}, {104, "29,28"}}},
        TemperatureCase{
            "kelvin_zero", kKelvin, "0", {{101, "-273,1"}, {103, "-459,7"}, {104, "-218,5"}}},
        // Only extended precision gives these: in double, 273.15 - 273.15 is 0.
        TemperatureCase{"kelvin_typed_offset",
                        kKelvin,
                        "273,15",
                        {{101, "-2,273E-0014"}, {103, "32"}, {104, "-1,819E-0014"}}},
        TemperatureCase{
            "fahrenheit_boiling", kFahrenheit, "212", {{101, "100"}, {102, "373,1"}, {104, "80"}}},
        TemperatureCase{"fahrenheit_hundred",
                        kFahrenheit,
                        "100",
                        {{101, "37,78"}, {102, "310,9"}, {104, "30,22"}}},
        TemperatureCase{
            "reaumur_boiling", kReaumur, "80", {{101, "100"}, {102, "373,1"}, {103, "212"}}},
        TemperatureCase{
            "negative_zero", kReaumur, "-0", {{101, "0"}, {102, "273,1"}, {103, "32"}}}),
    [](const testing::TestParamInfo<TemperatureCase>& row) { return std::string(row.param.name); });

TEST(ConvertTemperature, OverflowKeepsEarlierWrites) {
    SeparatorGuard comma(U',');
    RecordingSink sink;
    // 1e308 × 1.25 = 1.25e308 still fits a double, and adding 273.15 does not change its four
    // digits. Fahrenheit needs 1e308 × 2.25 = 2.25e308, above the largest double of about
    // 1.798e308, so the third write is the one that throws.
    EXPECT_THROW(ConvertTemperature(kReaumur, 1e308, sink), OverflowError);
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(sink.writes, (Writes{{101, "1,25E0308"}, {102, "1,25E0308"}}));
}

TEST(ConvertTemperature, RejectsOtherCodes) {
    RecordingSink sink;
    EXPECT_THROW(ConvertTemperature(1, 0.0, sink), std::invalid_argument);
    // The source code must be rejected before the first write, so a caller's fields stay
    // untouched.
    EXPECT_TRUE(sink.writes.empty());
}

// An independent computation: the same formulas in exact binary arithmetic, with the same
// extended constants, rounded once to double at the end. A first step done in double
// (x - 273.15) lands on the other side of a five-digit tie for some of these ordinary inputs.
class Exact {
  public:
    // significand × 2^exponent
    Exact(bool negative, std::uint64_t significand, int exponent)
        : negative_(negative),
          limbs_{static_cast<std::uint32_t>(significand),
                 static_cast<std::uint32_t>(significand >> 32)},
          exponent_(exponent) {}
    // Splits x without loss. For 32.0, ilogb is 5, so the significand is 2^52 and the exponent 5 -
    // 52 = -47, and 2^52 × 2^-47 = 32.
    explicit Exact(double x) : Exact(std::signbit(x), Significand(x), std::ilogb(x) - 52) {}

    // Long multiplication on 32-bit limbs. Exponents add, and the product gets as many limbs as
    // both factors together, so nothing is rounded or cut off.
    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact product(a.negative_ != b.negative_, 0, a.exponent_ + b.exponent_);
        product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
                // This cannot overflow: with all three parts at their largest, (2^32 - 1)^2 + 2 ×
                // (2^32 - 1) is exactly 2^64 - 1.
                carry += product.limbs_[i + j] + std::uint64_t{a.limbs_[i]} * b.limbs_[j];
                product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
            // Earlier rows have not reached this limb yet, so storing the carry loses nothing.
            product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        return product;
    }

    friend Exact operator+(Exact a, Exact b) {
        // Bring both to the smaller exponent; the larger magnitude decides the sign.
        const int exponent = std::min(a.exponent_, b.exponent_);
        a.ShiftLeft(a.exponent_ - exponent);
        b.ShiftLeft(b.exponent_ - exponent);
        // With the larger magnitude in a, a subtraction cannot end below zero, and the sign of a
        // is the sign of the result.
        if (Less(a.limbs_, b.limbs_))
            std::swap(a, b);
        const std::int64_t sign = a.negative_ == b.negative_ ? 1 : -1;
        std::int64_t carry = 0;
        // Running over a's limbs is enough even if b has more: b is not larger, so its extra limbs
        // are zero.
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            carry += std::int64_t{a.limbs_[i]} + sign * (i < b.limbs_.size() ? b.limbs_[i] : 0);
            a.limbs_[i] = static_cast<std::uint32_t>(carry);
            // The shift keeps the sign, so a borrow travels on as -1. For 0 - 1 the limb becomes
            // 0xFFFFFFFF and the next one gives up 1.
            carry >>= 32;
        }
        a.limbs_.push_back(static_cast<std::uint32_t>(carry));
        return a;
    }
    friend Exact operator-(const Exact& a, Exact b) {
        b.negative_ = !b.negative_;
        return a + b;
    }

    // Rounded once to the nearest double, ties to even (the values here are ordinary: neither
    // subnormal nor beyond the range).
    double ToDouble() const {
        int length = static_cast<int>(limbs_.size()) * 32;
        // Skips leading zero bits, which shifts and products leave at the top, so that length
        // counts from the highest set bit.
        while (length > 0 && !Bit(length - 1))
            --length;
        if (length == 0)
            return 0.0;
        const int dropped = std::max(length - 53, 0);
        std::uint64_t kept = 0;
        for (int i = length - 1; i >= dropped; --i)
            kept = kept << 1 | (Bit(i) ? 1U : 0U);
        bool below = false;  // any dropped bit under the half
        for (int i = 0; i + 1 < dropped; ++i)
            below = below || Bit(i);
        // The first dropped bit is the half. Round up if something lies below it, or on an exact
        // tie if the kept value is odd: a kept 5 with a tie becomes 6, a kept 4 stays.
        if (dropped > 0 && Bit(dropped - 1) && (below || (kept & 1) != 0))
            ++kept;
        // If rounding carries kept up to 2^53, that is still exact as a double, so no
        // renormalising is needed.
        const double magnitude = std::ldexp(static_cast<double>(kept), exponent_ + dropped);
        return negative_ ? -magnitude : magnitude;
    }

  private:
    static std::uint64_t Significand(double x) {  // of an ordinary double, as a 53-bit integer
        return x == 0 ? 0 : static_cast<std::uint64_t>(std::ldexp(std::abs(x), 52 - std::ilogb(x)));
    }
    bool Bit(int i) const {
        return (limbs_[static_cast<std::size_t>(i / 32)] >> (i % 32) & 1) != 0;
    }
    // Multiplies the magnitude by 2^bits and lowers the exponent to match, so the value is
    // unchanged. A shift by 35 inserts one zero limb at the low end and then shifts three single
    // bits. The count must not be negative; operator+ ensures this by aligning to the smaller
    // exponent.
    void ShiftLeft(int bits) {
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        // Room for the bits pushed out of the top limb; without it the last carry would be lost.
        limbs_.push_back(0);
        for (int k = 0; k < bits % 32; ++k) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> 31;
                limb = limb << 1 | carry;
                carry = next;
            }
        }
        exponent_ -= bits;
    }
    // Treats missing limbs as zero, so numbers of different lengths compare correctly. Equal
    // magnitudes give false, and operator+ then leaves its operands in place.
    static bool Less(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        for (std::size_t i = std::max(a.size(), b.size()); i-- > 0;) {
            const std::uint32_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
            if (x != y)
                return x < y;
        }
        return false;
    }

    bool negative_;
    std::vector<std::uint32_t> limbs_;  // the magnitude, least significant first
    int exponent_;
};

// The constants rounded to 64 bits, as x87 holds them: significand × 2^exponent.
const Exact kKelvin273_15(false, 0x8893333333333333, 8 - 63);
// The last hex digit shows the rounding: 1.8 repeats 6 and is cut, while 0.8 repeats C and rounds
// up to end in D.
const Exact kSlope1_8(false, 0xE666666666666666, 0 - 63);
const Exact kSlope0_8(false, 0xCCCCCCCCCCCCCCCD, -1 - 63);
const Exact kSlope5_9(false, 0x8E38E38E38E38E39, -1 - 63);
const Exact kSlope4_9(false, 0xE38E38E38E38E38E, -2 - 63);
const Exact k32(32.0), k1_25(1.25), k2_25(2.25);

// Most pairs go through Celsius. Réaumur to Fahrenheit and Fahrenheit to Réaumur use their own
// factors, 2.25 and 4/9: 80 × 2.25 + 32 = 212, and (212 - 32) × 4/9 = 80. The rounded slopes make
// a detour through Celsius slightly different, which could tip a tie.
double ReferenceTemperature(UnitCode source, UnitCode target, double x) {
    const Exact t(x);
    const Exact celsius = source == kCelsius      ? t
                          : source == kKelvin     ? t - kKelvin273_15
                          : source == kFahrenheit ? (t - k32) * kSlope5_9
                                                  : t * k1_25;
    switch (target) {
        case kCelsius:
            return celsius.ToDouble();
        case kKelvin:
            return (celsius + kKelvin273_15).ToDouble();
        case kFahrenheit:
            return (source == kReaumur ? t * k2_25 + k32 : celsius * kSlope1_8 + k32).ToDouble();
        default:
            return (source == kFahrenheit ? (t - k32) * kSlope4_9 : celsius * kSlope0_8).ToDouble();
    }
}

TEST(ConvertTemperature, AgreesWithAnExactComputationOnOrdinaryInputs) {
    SeparatorGuard comma(U',');
    int checked = 0;
    for (const UnitCode source : {kCelsius, kKelvin, kFahrenheit, kReaumur}) {
        // Three-decimal values from -300 to 600: what people type, and many five-digit ties.
        for (int i = 0; i < 400; ++i) {
            const int thousandths = -300000 + i * 2251;
            char typed[32];
            // The sign is printed apart because integer division loses it: -617 / 1000 is 0, yet
            // the text must be "-0,617". The %03d keeps the zeros after the comma.
            std::snprintf(typed, sizeof typed, "%s%d,%03d", thousandths < 0 ? "-" : "",
                          std::abs(thousandths) / 1000, std::abs(thousandths) % 1000);
            const double x = *ParseNumber(typed);
            RecordingSink sink;
            ConvertTemperature(source, x, sink);
            for (const auto& [target, text] : sink.writes) {
                // Both sides start from the same parsed double and use the same formatter, so a
                // mismatch points to the conversion arithmetic.
                ASSERT_EQ(text, FormatResult(ReferenceTemperature(source, target, x)))
                    << "typed " << typed << " in " << source << ", shown in " << target;
                ++checked;
            }
        }
    }
    // Four sources, 400 values and three writes each make 4800. Without this count, a conversion
    // that wrote nothing would pass.
    EXPECT_EQ(checked, 4 * 400 * 3);
}

}  // namespace
}  // namespace kvarilan
