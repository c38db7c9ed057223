/*
 * Checks Convert, which gets only a unit code and has to find the category and its formula itself.
 * The rows take codes at both edges of the temperature range, where factors give way to offsets
 * and back. Two more tests cover an overflow midway and codes that belong to no unit.
 */
#include "kvarilan/convert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kvarilan/overflow.h"
#include "recording_sink.h"
#include "separator_guard.h"

namespace kvarilan {
namespace {

using test::RecordingSink;
using test::SeparatorGuard;
using test::Writes;

struct ConvertCase {
    const char* name;
    UnitCode source;
    double x;
    Writes expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertWrites : public testing::TestWithParam<ConvertCase> {};

// The codes on either side of the temperature units: a choice made on the wrong side writes
// other digits or throws.
TEST_P(ConvertWrites, TheCategorysOwnConversion) {
    SeparatorGuard comma(U',');
    const ConvertCase& c = GetParam();
    RecordingSink sink;
    Convert(c.source, c.x, sink);
    EXPECT_EQ(sink.writes, c.expected);
}

// The double nearest 273.15 lies about 2.273E-14 below the offset held in extended precision, so
// unit 102 to 101 leaves that remainder instead of 0, and unit 104 shows 0.8 of it. The same
// shortfall makes 273.15 round to 273,1 and not 273,2.
INSTANTIATE_TEST_SUITE_P(
    AroundTemperature, ConvertWrites,
    testing::Values(
        ConvertCase{"acre_last_before", 84, 1.0, {{81, "4047"}, {82, "0,4047"}, {83, "40,47"}}},
        ConvertCase{"celsius_first", 101, 0.0, {{102, "273,1"}, {103, "32"}, {104, "0"}}},
        ConvertCase{"kelvin_extended_offset",
                    102,
                    273.15,
                    {{101, "-2,273E-0014"}, {103, "32"}, {104, "-1,819E-0014"}}},
        ConvertCase{"reaumur_last", 104, 80.0, {{101, "100"}, {102, "373,1"}, {103, "212"}}},
        ConvertCase{"degree_first_after",
                    121,
                    1.0,
                    {{122, "60"}, {123, "3600"}, {124, "0,01745"}, {125, "1,111"}}}),
    [](const testing::TestParamInfo<ConvertCase>& row) { return std::string(row.param.name); });

TEST(Convert, OverflowKeepsTheEarlierWrites) {
    SeparatorGuard comma(U',');
    RecordingSink sink;
    // 1E308 * 1.25 still fits a double, and adding 273.15 does not change it, but unit 103 needs
    // 1E308 * 2.25, beyond the limit of about 1.8E308.
    EXPECT_THROW(Convert(104, 1e308, sink), OverflowError);
    EXPECT_EQ(sink.writes, (Writes{{101, "1,25E0308"}, {102, "1,25E0308"}}));
}

TEST(Convert, RejectsACodeNoUnitHasAndWritesNothing) {
    RecordingSink sink;
    for (const UnitCode code : {0, 16, 100, 105, 189, -1})
        EXPECT_THROW(Convert(code, 1.0, sink), std::invalid_argument) << code;
    EXPECT_TRUE(sink.writes.empty());
}

}  // namespace
}  // namespace kvarilan
