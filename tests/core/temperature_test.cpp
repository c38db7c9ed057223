#include "kvarilan/temperature.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kvarilan/numbertext.h"
#include "kvarilan/overflow.h"
#include "recording_sink.h"
#include "separator_guard.h"

namespace kvarilan {
namespace {

using test::RecordingSink;
using test::SeparatorGuard;
using test::Writes;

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
    ASSERT_TRUE(x);
    RecordingSink sink;
    ConvertTemperature(c.source, *x, sink);
    EXPECT_EQ(sink.writes, c.expected);
}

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
    EXPECT_THROW(ConvertTemperature(kReaumur, 1e308, sink), OverflowError);
    EXPECT_EQ(sink.writes, (Writes{{101, "1,25E0308"}, {102, "1,25E0308"}}));
}

TEST(ConvertTemperature, RejectsOtherCodes) {
    RecordingSink sink;
    EXPECT_THROW(ConvertTemperature(1, 0.0, sink), std::invalid_argument);
    EXPECT_TRUE(sink.writes.empty());
}

// An independent computation: the same formulas in 113-bit binary128, which is exact to far
// below what shows, with the same extended constants. A first step done in double (x - 273.15,
// x * 1.8) lands on the other side of a five-digit tie for some of these ordinary inputs.
__extension__ typedef __float128 Quad;

double ReferenceTemperature(UnitCode source, UnitCode target, double x) {
    const Quad t = x;
    const Quad kelvin = static_cast<Quad>(273.15L);
    const Quad celsius = [&]() -> Quad {
        switch (source) {
            case kCelsius:
                return t;
            case kKelvin:
                return t - kelvin;
            case kFahrenheit:
                return (t - 32) * static_cast<Quad>(5.0L / 9.0L);
            default:
                return t * static_cast<Quad>(1.25L);
        }
    }();
    switch (target) {
        case kCelsius:
            return static_cast<double>(celsius);
        case kKelvin:
            if (source == kFahrenheit)
                return static_cast<double>((t - 32) * static_cast<Quad>(5.0L / 9.0L) + kelvin);
            return static_cast<double>(celsius + kelvin);
        case kFahrenheit:
            if (source == kReaumur)
                return static_cast<double>(t * static_cast<Quad>(2.25L) + 32);
            return static_cast<double>(celsius * static_cast<Quad>(1.8L) + 32);
        default:
            if (source == kFahrenheit)
                return static_cast<double>((t - 32) * static_cast<Quad>(4.0L / 9.0L));
            return static_cast<double>(celsius * static_cast<Quad>(0.8L));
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
            std::snprintf(typed, sizeof typed, "%s%d,%03d", thousandths < 0 ? "-" : "",
                          std::abs(thousandths) / 1000, std::abs(thousandths) % 1000);
            const double x = *ParseNumber(typed);
            RecordingSink sink;
            ConvertTemperature(source, x, sink);
            for (const auto& [target, text] : sink.writes) {
                ASSERT_EQ(text, FormatResult(ReferenceTemperature(source, target, x)))
                    << "typed " << typed << " in " << source << ", shown in " << target;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4 * 400 * 3);
}

}  // namespace
}  // namespace kvarilan
