/*
 * Pins down how typed text becomes a double and how a double becomes display text. The parsing
 * table gives each text its exact value or a required failure, and the formatting table runs
 * twice, once with a comma and once with a full stop. Both directions depend on the current
 * decimal separator, which is state kept outside the calls. Tests that depend on it therefore
 * create a SeparatorGuard before parsing or formatting, and the guard puts the old separator back
 * when its scope ends. Separate tests cover what the tables cannot hold: an embedded NUL,
 * thousand-digit mantissas, rejected separators and separators of several UTF-8 bytes.
 */
#include "kvarilan/numbertext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "separator_guard.h"

namespace kvarilan {
namespace {

using test::SeparatorGuard;

// The name becomes part of the generated test's name, so it must be unique in the table and use
// just ASCII letters, digits and underscores. The text ends at its first NUL, so a case with a NUL
// inside needs a test of its own.
struct ParseCase {
    const char* name;
    const char* text;
    std::optional<double> value;  // nullopt: the text must fail
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. The quotes make leading and trailing spaces visible in a failure message.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name << " \"" << c.text << '"';
}

class ParseWithComma : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseWithComma, AcceptsTheGrammarAndNothingElse) {
    SeparatorGuard comma(U',');
    const ParseCase& c = GetParam();
    const std::optional<double> parsed = ParseNumber(c.text);
    // This must be an ASSERT: it ends the test on a mismatch, so parsed is known to hold a value
    // when it is dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.value.has_value());
    if (c.value) {
        // Exact equality is intended. Parsing has to give the nearest double, so a tolerance would
        // hide an error in the last bit.
        EXPECT_EQ(*parsed, *c.value);
        // -0.0 == 0.0 is true, so the comparison above cannot tell them apart. Without the sign
        // check, "-0", "-," and "-1E-400" could lose their minus unnoticed.
        EXPECT_EQ(std::signbit(*parsed), std::signbit(*c.value));
    }
}

constexpr std::optional<double> kFails = std::nullopt;

// Exponent digits are read until the value reaches 500, and whatever is left then makes the text
// fail. "1E5000" goes 5, 50, 500 and stops with a "0" left over, so it fails. "1E-4999" goes 4,
// 49, 499, 4999 and stops with nothing left, so it is a valid zero. Leading zeros leave the value
// at 0 and so do not count towards the cap. A result too small for a double becomes a signed zero,
// while one too large is a failure.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseWithComma,
    testing::Values(
        // Shapes that are numbers.
        ParseCase{"integer", "12", 12.0}, ParseCase{"fraction", "12,5", 12.5},
        ParseCase{"spaces_around", "  12,5  ", 12.5}, ParseCase{"plus", "+7", 7.0},
        ParseCase{"minus", "-2,5", -2.5}, ParseCase{"negative_zero", "-0", -0.0},
        ParseCase{"lone_separator", ",", 0.0}, ParseCase{"trailing_separator", "5,", 5.0},
        ParseCase{"leading_separator", ",5", 0.5}, ParseCase{"signed_separator", "-,", -0.0},
        ParseCase{"exponent", "1e3", 1000.0}, ParseCase{"exponent_plus", "1E+3", 1000.0},
        ParseCase{"exponent_minus", "25e-1", 2.5}, ParseCase{"empty_exponent", "5e", 5.0},
        ParseCase{"signed_empty_exponent", "5e-", 5.0},
        ParseCase{"exponent_leading_zeros", "1E0000000000003", 1000.0},
        ParseCase{"kept_zeros", "1,50", 1.5}, ParseCase{"leading_zeros", "007", 7.0},
        ParseCase{"exponent_cap_499", "1E-499", 0.0}, ParseCase{"exponent_at_cap", "1E-500", 0.0},
        // Reading stops at 4999 >= 500 with nothing left over.
        ParseCase{"exponent_past_cap_consumed", "1E-4999", 0.0},
        ParseCase{"below_double_range", "1E-400", 0.0},
        ParseCase{"negative_underflow", "-1E-400", -0.0}, ParseCase{"subnormal", "1E-320", 1e-320},
        ParseCase{"smallest_subnormal", "4,9406564584124654E-324", 4.9406564584124654e-324},
        ParseCase{"largest_double", "1,7976931348623157E308", DBL_MAX},
        ParseCase{"exponent_offsets_fraction", ",0001E308", 1e304},
        ParseCase{"big_mantissa_small_exponent", "1000000000000E-300", 1e-288},
        ParseCase{"correctly_rounded", "0,1", 0.1},
        ParseCase{"halfway_rounds_even", "9007199254740993", 9007199254740992.0},
        ParseCase{"above_halfway_far_digit", "9007199254740993,00000000000000000000000001",
                  9007199254740994.0},
        // Shapes that are not.
        ParseCase{"empty", "", kFails}, ParseCase{"only_spaces", "   ", kFails},
        ParseCase{"lone_minus", "-", kFails}, ParseCase{"lone_plus", "+", kFails},
        ParseCase{"two_signs", "+-1", kFails}, ParseCase{"letters", "abc", kFails},
        ParseCase{"trailing_letter", "12a", kFails}, ParseCase{"exponent_only", "E5", kFails},
        ParseCase{"other_separator", "1.5", kFails}, ParseCase{"second_separator", "1,5,", kFails},
        ParseCase{"inner_space", "5 5", kFails}, ParseCase{"leading_tab", "\t12", kFails},
        ParseCase{"trailing_tab", "12\t", kFails},
        ParseCase{"nbsp",
                  "\xC2\xA0"
                  "12",
                  kFails},
        ParseCase{"arabic_indic_digit", "\xD9\xA1", kFails},
        ParseCase{"fullwidth_digit", "\xEF\xBC\x91", kFails},
        ParseCase{"beyond_double_range", "1E400", kFails},
        ParseCase{"just_beyond_largest", "1,8E308", kFails},
        ParseCase{"exponent_at_cap_positive", "1E500", kFails},
        ParseCase{"digit_left_after_cap", "1E5000", kFails},
        ParseCase{"digit_left_after_cap_negative", "1E-5000", kFails},
        ParseCase{"space_inside_exponent", "1E 5", kFails},
        ParseCase{"sign_after_exponent_digits", "1E5-", kFails}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

TEST(ParseNumber, EmbeddedNulIsNotASpace) {
    // The explicit length 2 keeps the NUL in the view. Built from the pointer alone, the view
    // would end after "1" and parse as a number.
    EXPECT_FALSE(ParseNumber(std::string_view("1\0", 2)));
}

// Past the digits kept for rounding, only whether the rest is zero may count.
TEST(ParseNumber, VeryLongMantissaRoundsCorrectly) {
    SeparatorGuard comma(U',');
    // 9007199254740993 is 2^53 + 1, exactly midway between the neighbouring doubles 2^53 and 2^53
    // + 2. The zeros keep it a tie, however many follow.
    const std::string halfway = "9007199254740993," + std::string(1000, '0');
    EXPECT_EQ(ParseNumber(halfway), 9007199254740992.0);  // a tie goes to even
    // One nonzero digit a thousand places further on lifts the value above the tie, so it must
    // round up. A parser that simply cut off the far digits would still see a tie and return
    // ...992.
    EXPECT_EQ(ParseNumber(halfway + "1"), 9007199254740994.0);
    // Reading "1000" stops at 1000 >= 500 with nothing left over, so these exponents stand.
    EXPECT_EQ(ParseNumber("1" + std::string(1000, '0') + "E-1000"), 1.0);
    // The 1 stands at decimal place 1001, so the value is 10^-1001 × 10^1000 = 0.1. Neither factor
    // fits in a double, so mantissa and exponent must be combined before converting.
    EXPECT_EQ(ParseNumber("0," + std::string(1000, '0') + "1E1000"), 0.1);
    EXPECT_FALSE(ParseNumber("1" + std::string(1000, '0') + "E-499"));  // 1E501
}

TEST(ParseNumber, UsesOnlyTheCurrentSeparator) {
    {
        // The braces end this guard's life before the next one starts, so each half sets its
        // separator from the same earlier state.
        SeparatorGuard dot(U'.');
        EXPECT_EQ(ParseNumber("1.5"), 1.5);
        EXPECT_FALSE(ParseNumber("1,5"));
    }
    {
        // A separator outside ASCII: U+066B ARABIC DECIMAL SEPARATOR, two UTF-8 bytes.
        SeparatorGuard arabic(U'\u066B');
        // The literal is split because a hex escape takes in as many hex digits as follow: "\xAB5"
        // would be read as one oversized escape.
        EXPECT_EQ(ParseNumber("1\xD9\xAB"
                              "5"),
                  1.5);
        // A lone separator reads as zero, just as "," does in the table, whatever its length in
        // bytes.
        EXPECT_EQ(ParseNumber("\xD9\xAB"), 0.0);
        EXPECT_FALSE(ParseNumber("1.5"));
        EXPECT_FALSE(ParseNumber("1\xD9"));  // a lone first byte of the separator
    }
}

TEST(DecimalSeparator, RejectsWhatIsNotACharacter) {
    SeparatorGuard comma(U',');
    // NUL, a surrogate and the first value past U+10FFFF. The last two are written as numbers
    // because a character literal cannot name them.
    for (const char32_t bad : {U'\0', char32_t{0xD800}, char32_t{0x110000}}) {
        EXPECT_THROW(SetDecimalSeparator(bad), std::invalid_argument);
        // The rejected value must leave the old separator in force, so the check has to come
        // before the state changes.
        EXPECT_EQ(DecimalSeparator(), U',');
    }
}

// The separator is matched and written as UTF-8; these sit at the edges of each encoded length.
TEST(DecimalSeparator, EncodesEveryLengthOfUtf8) {
    const struct {
        char32_t code;
        std::string_view utf8;
    } cases[] = {
        {U'\u007F', "\x7F"},
        {U'\u0080', "\xC2\x80"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\uFFFF', "\xEF\xBF\xBF"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // Made anew on each pass, so the separator is restored before the next code point is
        // tried.
        SeparatorGuard separator(c.code);
        const std::string text = "1" + std::string(c.utf8) + "5";
        // The cast prints the code point as a hex number; C++20 deletes stream output of a
        // char32_t.
        EXPECT_EQ(FormatResult(1.5), text) << std::hex << static_cast<std::uint32_t>(c.code);
        EXPECT_EQ(ParseNumber(text), 1.5) << std::hex << static_cast<std::uint32_t>(c.code);
    }
}

// The expected text is stored with a comma; the full-stop test derives its own version from it.
struct FormatCase {
    const char* name;
    double value;
    const char* comma;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// One fixture serves two TEST_P bodies, so each row added to the table is checked with both
// separators.
class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, WithComma) {
    SeparatorGuard comma(U',');
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().comma);
}

TEST_P(Format, WithFullStop) {
    SeparatorGuard dot(U'.');
    std::string expected = GetParam().comma;
    // Replacing every comma is correct because the expected texts use it just as the decimal
    // separator, not to group digits.
    std::replace(expected.begin(), expected.end(), ',', '.');
    EXPECT_EQ(FormatResult(GetParam().value), expected);
}

// The rows show four significant digits with trailing zeros dropped, and scientific form outside
// 0.0001 to 9999 with the exponent padded to four digits. Exact ties round up: 12.125 gives 12,13,
// where ties to even would give 12,12. The notation is chosen after rounding: 9999.5 becomes 10000
// and so prints as 1E0004, while 0.000099996 becomes 0.0001 and stays fixed.
INSTANTIATE_TEST_SUITE_P(
    Examples, Format,
    testing::Values(FormatCase{"one", 1.0, "1"}, FormatCase{"foot", 3.28084, "3,281"},
                    FormatCase{"inch", 39.37008, "39,37"}, FormatCase{"sazhen", 0.468696, "0,4687"},
                    FormatCase{"vershok", 22.4972, "22,5"},
                    FormatCase{"nautical_mile", 0.0005399568034557236, "0,00054"},
                    FormatCase{"light_year", 1.0570254669145744e-16, "1,057E-0016"},
                    FormatCase{"parsec_old", 3.2428141e-16, "3,243E-0016"},
                    FormatCase{"scientific_above_four_digits", 12345.678, "1,235E0004"},
                    FormatCase{"carry_to_next_power", 99999.0, "1E0005"},
                    FormatCase{"negative", -0.5, "-0,5"}, FormatCase{"zero", 0.0, "0"},
                    FormatCase{"negative_zero", -0.0, "0"},
                    FormatCase{"smallest_double", 4.9406564584124654e-324, "4,941E-0324"},
                    FormatCase{"smallest_normal", DBL_MIN, "2,225E-0308"},
                    FormatCase{"largest_double", DBL_MAX, "1,798E0308"},
                    FormatCase{"negative_tiny", -4.9406564584124654e-324, "-4,941E-0324"},
                    FormatCase{"half_up_exact_binary", 12.125, "12,13"},
                    FormatCase{"half_up_integer", 1234.5, "1235"},
                    // 273.15 as a double is 273.1499999999999773; the fifth digit is 4.
                    FormatCase{"just_below_half", 273.15, "273,1"},
                    FormatCase{"padded_integer", 1000.0, "1000"},
                    FormatCase{"four_integer_digits", 9999.0, "9999"},
                    FormatCase{"rounds_into_scientific", 9999.5, "1E0004"},
                    FormatCase{"ten_thousand", 10000.0, "1E0004"},
                    FormatCase{"smallest_fixed", 0.0001, "0,0001"},
                    FormatCase{"below_fixed", 0.00001, "1E-0005"},
                    FormatCase{"rounds_up_into_fixed", 0.000099996, "0,0001"},
                    FormatCase{"five_digit_fraction_below_tie", 0.00012345, "0,0001234"},
                    // 1.24749999999999999991e-5: the 18-digit expansion carries into the fifth
                    // digit, making a tie that rounds up.
                    FormatCase{"eighteen_digits_carry_to_tie", 1.2475e-05, "1,248E-0005"},
                    // The same far above one: 3.316499999999999998851e27.
                    FormatCase{"eighteen_digits_carry_to_tie_large", 3.3165e27, "3,317E0027"},
                    FormatCase{"ten_power_ten", 1e10, "1E0010"},
                    FormatCase{"exponent_three_digits", 1.5e-123, "1,5E-0123"},
                    FormatCase{"negative_scientific", -123456.0, "-1,235E0005"},
                    FormatCase{"trailing_zeros_dropped", 2.5, "2,5"},
                    FormatCase{"carry_inside_digits", 1.2996, "1,3"},
                    FormatCase{"carry_to_ten", 9.9996, "10"}),
    [](const testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

TEST(FormatResult, NonAsciiSeparator) {
    SeparatorGuard arabic(U'\u066B');
    // Combines a minus sign, a two-byte separator and a padded negative exponent in one result.
    EXPECT_EQ(FormatResult(-1.5e-20),
              "-1\xD9\xAB"
              "5E-0020");
}

}  // namespace
}  // namespace kvarilan
