/*
 * Checks the unit catalogue and the linear conversion that reads it. A table of cases runs
 * ConvertLinear into a recording sink and compares every code and text written with a literal
 * list, so factors, rounding, number format and order are held together. Further tests pin where
 * an overflow ends the writes, and that a wrong source is refused before the first one. The last
 * three read the catalogue itself: captions, code ranges, exact labels and lookup by code. No sink
 * is shared between tests, so they can run in any order.
 */
#include "kvarilan/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kvarilan/overflow.h"
#include "recording_sink.h"
#include "separator_guard.h"

namespace kvarilan {
namespace {

using test::RecordingSink;
using test::SeparatorGuard;
using test::Writes;

// One row: x is given in the unit source and converted into the rest of its category. The category
// has to be a proportional one that holds source, or ConvertLinear throws and there is nothing to
// compare.
struct LinearCase {
    // Also becomes part of the test's name, so it has to be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    Category category;
    UnitCode source;
    double x;
    // A unit added to a category has to be added to each of that category's rows too, at its place
    // in the code order, or the comparison fails.
    Writes expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in LinearCase's namespace;
// without it a failing row would be printed as raw bytes.
void PrintTo(const LinearCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertLinearWrites : public testing::TestWithParam<LinearCase> {};

// The whole ordered list of writes, not just a few values: order and skipped source count.
TEST_P(ConvertLinearWrites, InCodeOrderWithFourDigits) {
    // The expected texts have a decimal comma, so the separator must be set before the conversion
    // formats anything, and the guard must outlive that call.
    SeparatorGuard comma(U',');
    const LinearCase& c = GetParam();
    RecordingSink sink;
    ConvertLinear(c.category, c.source, c.x, sink);
    EXPECT_EQ(sink.writes, c.expected);
}

// Each result is x times the target's factor over the source's: 1000 in unit 22 (factor 1000)
// gives 1000 * 5000 / 1000 = 5000 in unit 23. Texts keep four significant digits and drop trailing
// zeros, so 0,03110 becomes 0,0311. Four digits before the comma still fit, as in 9500, but 10800
// needs five and turns into 1,08E0004, its exponent padded to four digits.
INSTANTIATE_TEST_SUITE_P(
    Categories, ConvertLinearWrites,
    testing::Values(
        LinearCase{"metre",
                   Category::Length,
                   1,
                   1.0,
                   {{2, "3,281"},
                    {3, "1,094"},
                    {4, "39,37"},
                    {5, "1,406"},
                    {6, "0,4687"},
                    {7, "0,00054"},
                    {8, "0,0006214"},
                    {9, "0,0001339"},
                    {10, "0,0009374"},
                    {11, "22,5"},
                    {12, "3,243E-0017"},  // parsec, its size mended
                    {13, "1,057E-0016"},
                    {14, "6,689E-0012"},
                    {15, "1E0010"}}},
        LinearCase{"gram",
                   Category::Mass,
                   22,
                   1000.0,
                   {{21, "1"},
                    {23, "5000"},
                    {24, "33,49"},
                    {25, "35,27"},
                    {26, "32,15"},
                    {27, "267,9"},
                    {28, "2,442"},
                    {29, "2,205"},
                    {30, "0,06105"},
                    {31, "78,14"},
                    {32, "234,4"},
                    {33, "2,041"}}},
        LinearCase{"troy_ounce",
                   Category::Mass,
                   26,
                   1.0,
                   {{21, "0,0311"},
                    {22, "31,1"},
                    {23, "155,5"},
                    {24, "1,042"},
                    {25, "1,097"},
                    {27, "8,333"},
                    {28, "0,07595"},
                    {29, "0,06857"},
                    {30, "0,001899"},
                    {31, "2,43"},
                    {32, "7,291"},
                    {33, "0,06348"}}},
        LinearCase{"cubic_metre_negative",
                   Category::Volume,
                   41,
                   -2.5,
                   {{42, "-2500"},
                    {43, "-550,2"},
                    {44, "-661,4"},
                    {45, "-2201"},
                    {46, "-4403"},
                    {47, "-68,75"},
                    {48, "-15,72"}}},
        LinearCase{"metre_per_second",
                   Category::Speed,
                   62,
                   1.0,
                   {{61, "3,6"}, {63, "1,944"}, {64, "2,237"}}},
        LinearCase{"acre", Category::Area, 84, 1.0, {{81, "4047"}, {82, "0,4047"}, {83, "40,47"}}},
        LinearCase{"radian_pi",
                   Category::Angle,
                   124,
                   3.141592653589793,
                   {{121, "180"}, {122, "1,08E0004"}, {123, "6,48E0005"}, {125, "200"}}},
        // Energy and power factors are the units' sizes, not their reciprocals.
        LinearCase{"joule",
                   Category::Energy,
                   141,
                   1.0,
                   {{142, "0,2388"}, {143, "0,0002778"}, {144, "0,102"}}},
        LinearCase{"watt_hour",
                   Category::Energy,
                   143,
                   1.0,
                   {{141, "3600"}, {142, "859,8"}, {144, "367,1"}}},
        LinearCase{"watt",
                   Category::Power,
                   161,
                   1.0,
                   {{162, "0,001"},
                    {163, "0,00136"},
                    {164, "0,001341"},
                    {165, "0,2388"},
                    {166, "0,8598"},
                    {167, "0,102"},
                    {168, "1E0007"}}},
        LinearCase{"atmosphere",
                   Category::Pressure,
                   185,
                   12.5,
                   {{181, "1,267E0006"},
                    {182, "12,67"},
                    {183, "1,292E0005"},
                    {184, "12,92"},
                    {186, "9500"},
                    {187, "1,292E0005"},
                    {188, "1,267"}}},
        LinearCase{
            "zero",
            Category::Pressure,
            181,
            0.0,
            {{182, "0"}, {183, "0"}, {184, "0"}, {185, "0"}, {186, "0"}, {187, "0"}, {188, "0"}}},
        LinearCase{"negative_zero_shows_no_sign",
                   Category::Speed,
                   63,
                   -0.0,
                   {{61, "0"}, {62, "0"}, {64, "0"}}}),
    [](const testing::TestParamInfo<LinearCase>& row) { return std::string(row.param.name); });

TEST(ConvertLinear, OverflowStopsAtTheFirstUnitBeyondRange) {
    SeparatorGuard comma(U',');
    {
        // 1E300 m is finite in every unit but the angstrom (code 15), the last.
        RecordingSink sink;
        EXPECT_THROW(ConvertLinear(Category::Length, 1, 1e300, sink), OverflowError);
        // Codes 2 to 14 make 13 writes. This one is an ASSERT because front() and back() are
        // undefined on an empty list.
        ASSERT_EQ(sink.writes.size(), 13u);
        EXPECT_EQ(sink.writes.front(), (std::pair<UnitCode, std::string>{2, "3,281E0300"}));
        EXPECT_EQ(sink.writes.back(), (std::pair<UnitCode, std::string>{14, "6,689E0288"}));
    }
    {
        // 1E308 m is already beyond range in feet: nothing is written.
        RecordingSink sink;
        EXPECT_THROW(ConvertLinear(Category::Length, 1, 1e308, sink), OverflowError);
        EXPECT_TRUE(sink.writes.empty());
    }
    // EXPECT_THROW does not hand over the exception, so the same call runs again to read its
    // message. That it throws at all is settled by the check above.
    try {
        RecordingSink sink;
        ConvertLinear(Category::Length, 1, 1e308, sink);
    } catch (const OverflowError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

TEST(ConvertLinear, RejectsASourceOutsideTheCategory) {
    RecordingSink sink;
    // Code 21 is a real unit, but one of Mass.
    EXPECT_THROW(ConvertLinear(Category::Length, 21, 1.0, sink), std::invalid_argument);
    // Code 101 does belong to Temperature, but its units differ by offsets that a single factor
    // cannot express, so the linear conversion refuses the whole category.
    EXPECT_THROW(ConvertLinear(Category::Temperature, 101, 1.0, sink), std::invalid_argument);
    // Both calls share the sink, so this shows that neither wrote anything before throwing.
    EXPECT_TRUE(sink.writes.empty());
}

TEST(Catalogue, TabsLabelsAndCodesAsTheWindowsShowThem) {
    const auto categories = Categories();
    // An ASSERT, because the loop uses the position as an index into arrays of ten; a longer list
    // has to stop here.
    ASSERT_EQ(categories.size(), 10u);
    const char* captions[] = {"Длинна",      "Масса", "Объем",   "Скорость", "Площадь",
                              "Температура", "Угол",  "Энергия", "Мощность", "Давление"};
    const UnitCode firsts[] = {1, 21, 41, 61, 81, 101, 121, 141, 161, 181};
    const UnitCode lasts[] = {15, 33, 48, 64, 84, 104, 125, 144, 168, 188};
    std::size_t total = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(categories[i].caption, captions[i]);
        EXPECT_EQ(categories[i].units.front().code, firsts[i]);
        EXPECT_EQ(categories[i].units.back().code, lasts[i]);
        EXPECT_EQ(categories[i].proportional, categories[i].category != Category::Temperature);
        total += categories[i].units.size();
    }
    // The first and last codes would not show a unit lost from the middle of a category, but the
    // sum does: 15 + 13 + 8 + 4 + 4 + 4 + 5 + 4 + 8 + 8.
    EXPECT_EQ(total, 73u);  // one field per unit in the main window
}

// Labels are compared byte for byte, so the inner runs of spaces, the space that ends label 26 and
// the spelling all count.
TEST(Catalogue, LongLabelsKeepTheirRunsOfSpaces) {
    EXPECT_EQ(FindUnit(26)->label, "Унция монетарная англ.       (троицкая, аптекарская) ");
    EXPECT_EQ(FindUnit(167)->label, "Килограмм (сила)*метр        в секунду");
    EXPECT_EQ(FindUnit(183)->label, "Килограмм (сила) *            кв. метр");
    EXPECT_EQ(FindUnit(184)->label, "Килограмм (сила) *                 кв. см.");
    EXPECT_EQ(FindUnit(142)->label, "Каллория");
}

TEST(Catalogue, FindsUnitsAndCategoriesByCode) {
    EXPECT_EQ(FindUnit(188)->label, "МПа");
    EXPECT_EQ(FindUnit(101)->label, "Цельсий");
    // Codes have gaps between categories, and these sit at the edges: 16 follows Length's last, 20
    // precedes Mass's first, 100 and 105 enclose Temperature, and 189 is past the end.
    for (const UnitCode missing : {0, 16, 20, 34, 100, 105, 189, -1})
        EXPECT_EQ(FindUnit(missing), nullptr) << missing;
    EXPECT_EQ(CategoryOf(104), Category::Temperature);
    EXPECT_EQ(CategoryOf(188), Category::Pressure);
    EXPECT_THROW(CategoryOf(16), std::invalid_argument);
}

}  // namespace
}  // namespace kvarilan
