// The catalogue's factors against GNU units' definitions: for every unit of the proportional
// categories, GNU units (a child process with fixed arguments and the Debian package's default
// units file) gives the unit's size in the category's base unit, which must match 1 / factor.
// Most agree to 1e-6; where our factor is an older or rounded value, the row says by how much
// it may differ and why. An inverted or misplaced factor is off by far more.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "kvarilan/catalogue.h"

namespace kvarilan {
namespace {

constexpr double kAgrees = 1e-6;

struct Reference {
    UnitCode code;
    const char* expression;  // one of this unit, in GNU units' notation
    double tolerance;        // on |our size / GNU units' size - 1|
    const char* reason;      // why the tolerance exceeds 1e-6; nullptr when it does not
};

void PrintTo(const Reference& r, std::ostream* os) {
    *os << r.code << " '" << r.expression << "'";
}

// Russian units: GNU units defines funt, zolotnik (1/96 funt), pood, arshin, sazhen, verst and
// russianmile (7 versts); the others are written here from those.
constexpr Reference kReferences[] = {
    // Length, in metres.
    {1, "m", kAgrees, nullptr},
    {2, "ft", kAgrees, nullptr},
    {3, "yd", 5e-6, "1.09361 per metre is the yard to six digits"},
    {4, "inch", kAgrees, nullptr},
    {5, "arshin", kAgrees, nullptr},
    {6, "sazhen", 2e-5, "0.468696 per metre is the sazhen to six digits"},
    {7, "nauticalmile", kAgrees, nullptr},
    {8, "mile", 5e-6, "1609.35 m, the statute mile (1609.344 m) to six digits"},
    {9, "russianmile", kAgrees, nullptr},
    {10, "verst", 5e-6, "0.00093738 per metre is the verst to five digits"},
    {11, "1|16 arshin", kAgrees, nullptr},  // the vershok; GNU units has none
    {12, "parsec", 7e-4, "648000/pi of our astronomical unit, which is the old 1.49504e11 m"},
    {13, "lightyear", 3e-5, "9.46051e15 m, rounded; GNU units takes c times the Julian year"},
    {14, "au", 7e-4, "1.49504e11 m, an old value; GNU units has the IAU's 149597870700 m"},
    {15, "angstrom", kAgrees, nullptr},
    // Mass, in kilograms.
    {21, "kg", kAgrees, nullptr},
    {22, "g", kAgrees, nullptr},
    {23, "carat", kAgrees, nullptr},
    // The Russian apothecary ounce, 7 zolotniks (1/12 of the 84-zolotnik apothecary pound).
    {24, "7 zolotnik", 2e-5, "29.86028 g, from a funt of 409.512 g, not GNU units' 409.51718 g"},
    {25, "oz", 2e-5, "28.35 g, the avoirdupois ounce to four digits"},
    {26, "troyounce", kAgrees, nullptr},
    // The Russian apothecary drachma, an eighth of that ounce.
    {27, "7|8 zolotnik", 3e-5, "3.7325 g, rounded; GNU units' funt gives 3.73258 g"},
    {28, "funt", 2e-5, "409.51241 g, an older funt than GNU units' 409.51718 g"},
    {29, "lb", kAgrees, nullptr},
    {30, "pood", 2e-5, "16.380469 kg, from an older funt"},
    {31, "3 zolotnik", 2e-5, "12.797 g, from an older funt"},  // the lot; GNU units has none
    {32, "zolotnik", 2e-5, "4.26575 g, from an older funt"},
    // GNU units has no "livre"; its frenchpound is the livre de Paris (poids de marc).
    {33, "frenchpound", 1.5e-3, "490 g, the livre rounded; the livre de Paris is 489.506 g"},
    // Volume, in cubic metres. GNU units' plain "gallon" follows the locale; these do not.
    {41, "m^3", kAgrees, nullptr},
    {42, "liter", kAgrees, nullptr},
    {43, "brgallon", 5e-4, "4.544 l, an old imperial gallon; now 4.54609 l"},
    {44, "usgallon", 1.5e-3, "3.78 l, the US gallon (3.785412 l) to three digits"},
    {45, "brquart", 5e-4, "a quarter of the old 4.544 l imperial gallon"},
    {46, "brpint", 8e-4, "1/1761 m^3 = 0.56786 l, an old rounded imperial pint (0.568261 l)"},
    {47, "brbushel", 2e-4, "1/27.5 m^3 = 36.364 l, the imperial bushel (36.36872 l) rounded"},
    {48, "barrel", 1e-4, "0.159 m^3, the oil barrel of 42 US gallons (0.158987 m^3) rounded"},
    // Speed, in kilometres per hour.
    {61, "km/hr", kAgrees, nullptr},
    {62, "m/s", kAgrees, nullptr},
    {63, "knot", kAgrees, nullptr},
    {64, "mile/hr", 5e-6, "1.60935 km/h, the statute mile to six digits, as code 8"},
    // Area, in square metres.
    {81, "m^2", kAgrees, nullptr},
    {82, "hectare", kAgrees, nullptr},
    {83, "are", kAgrees, nullptr},
    {84, "acre", 5e-5, "4047 m^2, the acre (4046.856 m^2) to four digits"},
    // Angle, in degrees.
    {121, "degree", kAgrees, nullptr},
    {122, "arcmin", kAgrees, nullptr},
    {123, "arcsec", kAgrees, nullptr},
    {124, "radian", kAgrees, nullptr},
    {125, "gon", kAgrees, nullptr},
    // Energy, in joules. GNU units' plain "calorie" is the thermochemical 4.184 J; ours is the
    // international one.
    {141, "J", kAgrees, nullptr},
    {142, "calorie_IT", kAgrees, nullptr},
    {143, "Wh", kAgrees, nullptr},
    {144, "kgf m", kAgrees, nullptr},
    // Power, in watts.
    {161, "W", kAgrees, nullptr},
    {162, "kW", kAgrees, nullptr},
    {163, "metrichorsepower", kAgrees, nullptr},
    {164, "hp", kAgrees, nullptr},
    {165, "calorie_IT/s", kAgrees, nullptr},
    {166, "kilocalorie_IT/hr", kAgrees, nullptr},
    {167, "kgf m/s", kAgrees, nullptr},
    {168, "erg/s", kAgrees, nullptr},
    // Pressure, in pascals.
    {181, "Pa", kAgrees, nullptr},
    {182, "bar", kAgrees, nullptr},
    {183, "kgf/m^2", 5e-6, "0.101972 per pascal is kgf/m^2 to six digits"},
    {184, "kgf/cm^2", 5e-6, "0.0000101972 per pascal is kgf/cm^2 to six digits"},
    {185, "atm", 3e-5, "9.869e-6 per pascal is the atmosphere to four digits"},
    {186, "mmHg", 5e-6, "0.0075006 per pascal is the mmHg to five digits"},
    {187, "mmH2O", 5e-6, "0.101972 per pascal is the mm of water to six digits"},
    {188, "MPa", kAgrees, nullptr},
};

const char* BaseExpression(Category category) {
    switch (category) {
        case Category::Length:
            return "m";
        case Category::Mass:
            return "kg";
        case Category::Volume:
            return "m^3";
        case Category::Speed:
            return "km/hr";
        case Category::Area:
            return "m^2";
        case Category::Angle:
            return "degree";
        case Category::Energy:
            return "J";
        case Category::Power:
            return "W";
        case Category::Pressure:
            return "Pa";
        case Category::Temperature:
            break;
    }
    return nullptr;
}

struct UnitsOutput {
    int status = -1;
    std::string text;  // standard output and error
};

// Runs units with fixed arguments, no shell, and an environment of its own so that no personal
// units file or locale changes the definitions: -f '' loads the default units file only.
UnitsOutput RunUnits(const std::string& from, const std::string& to) {
    std::vector<std::string> arguments = {KVARILAN_UNITS_PROGRAM,
                                          "--file",
                                          "",
                                          "--terse",
                                          "--output-format",
                                          "%.17g",
                                          "--",
                                          from,
                                          to};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    std::array<char*, 2> environment = {locale.data(), nullptr};

    UnitsOutput output;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        output.text = "pipe failed";
        return output;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        output.text = "cannot start " + arguments[0];
        return output;
    }
    std::array<char, 512> buffer;
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
        output.text.append(buffer.data(), static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The size of one `expression` in `base`, or a message saying why there is none.
double SizeInBase(const std::string& expression, const std::string& base, std::string* error) {
    const UnitsOutput output = RunUnits(expression, base);
    double size = 0;
    const char* begin = output.text.data();
    const char* end = begin + output.text.size();
    const auto [rest, ec] = std::from_chars(begin, end, size);
    if (output.status != 0 || ec != std::errc{} || std::string_view(rest, end) != "\n" ||
        !(size > 0)) {
        *error = "units '" + expression + "' '" + base + "' exited with " +
                 std::to_string(output.status) + " and printed: " + output.text;
        return 0;
    }
    return size;
}

std::string TestName(const testing::TestParamInfo<Reference>& info) {
    std::string name = std::to_string(info.param.code) + "_";
    for (const char c : std::string_view(info.param.expression))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class AgreesWithGnuUnits : public testing::TestWithParam<Reference> {};

TEST_P(AgreesWithGnuUnits, WithinTheStatedTolerance) {
    const Reference& row = GetParam();
    const Unit* unit = FindUnit(row.code);
    ASSERT_NE(unit, nullptr);
    const char* base = BaseExpression(CategoryOf(row.code));
    ASSERT_NE(base, nullptr);
    std::string error;
    const double size = SizeInBase(row.expression, base, &error);
    ASSERT_TRUE(error.empty()) << error;

    const double ours = 1.0 / unit->factor;
    const double deviation = ours / size - 1.0;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3e", deviation);
    RecordProperty("deviation", shown);
    EXPECT_LE(std::fabs(deviation), row.tolerance)
        << "our size " << ours << ", GNU units' " << size << ": " << deviation;
    // A tolerance wider than 1e-6 needs its reason, and a reason a deviation to explain.
    if (row.tolerance > kAgrees) {
        EXPECT_NE(row.reason, nullptr);
        EXPECT_GT(std::fabs(deviation), kAgrees) << "the row's reason no longer applies";
    } else {
        EXPECT_EQ(row.reason, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AgreesWithGnuUnits, testing::ValuesIn(kReferences), TestName);

// The table follows the catalogue: each unit of a proportional category has one row.
TEST(GnuUnitsReference, CoversEveryProportionalUnitOnce) {
    std::map<UnitCode, int> rows;
    for (const Reference& row : kReferences)
        ++rows[row.code];
    for (const CategoryInfo& info : Categories()) {
        for (const Unit& unit : info.units) {
            const int count = rows.contains(unit.code) ? rows[unit.code] : 0;
            EXPECT_EQ(count, info.proportional ? 1 : 0) << "unit " << unit.code;
            rows.erase(unit.code);
        }
    }
    for (const auto& [code, count] : rows)
        ADD_FAILURE() << "row for " << code << ", which is no unit of the catalogue";
}

}  // namespace
}  // namespace kvarilan
