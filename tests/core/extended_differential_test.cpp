// The extended arithmetic against x87's own, case by case, at two levels: the conversions as
// the window calls them, each result's text, double and extended value, on inputs drawn to hit
// ties, subnormal results and overflow; and each operation on arbitrary 80-bit operands
// (subnormals, the overflow edge, carries, sticky bits). Where long double is not x87's, the same
// cases are drawn and their results compared, block by block, with the digests that the x86-64
// run recorded.
//
// KVARILAN_EXTENDED_CASES sets the number of cases per level for a longer run; its record is
// kept apart from the default run's, which the other platforms read.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "conversions.h"
#include "extended.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/convert.h"
#include "kvarilan/numbertext.h"
#include "kvarilan/overflow.h"
#include "kvarilan/temperature.h"
#include "separator_guard.h"

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define KVARILAN_X87_ORACLE 1
#else
#define KVARILAN_X87_ORACLE 0
#endif

namespace kvarilan {
namespace {

using Fields = Extended::Fields;
using test::SeparatorGuard;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;  // cases per recorded digest

// splitmix64: the same sequence on every platform, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
    }
    bool Coin() { return (Next() & 1) != 0; }

  private:
    std::uint64_t state_;
};

// One digest per block of cases, so that a difference is found to its block.
class Digests {
  public:
    void Add(std::uint64_t word) {
        hash_ = (hash_ ^ word) * 0x100000001B3;
        hash_ ^= hash_ >> 29;
    }
    void Add(const Fields& f) {
        Add(static_cast<std::uint64_t>(f.biasedExponent) | (f.negative ? 0x10000U : 0U));
        Add(f.significand);
    }
    void Add(double d) { Add(std::bit_cast<std::uint64_t>(d)); }
    void EndCase(std::uint64_t index) {
        if ((index + 1) % kBlock == 0)
            Flush();
    }
    std::vector<std::uint64_t> Finish() {
        Flush();
        return blocks_;
    }

  private:
    void Flush() {
        blocks_.push_back(hash_);
        hash_ = 0xCBF29CE484222325;
    }
    std::uint64_t hash_ = 0xCBF29CE484222325;
    std::vector<std::uint64_t> blocks_;
};

// The number of cases per level: KVARILAN_EXTENDED_CASES, all decimal digits, or the build's
// default. Anything else is refused rather than read in part ("1e8" is not 1).
std::optional<std::uint64_t> CaseCount(std::string& error) {
    const char* text = std::getenv("KVARILAN_EXTENDED_CASES");
    if (text == nullptr)
        return KVARILAN_EXTENDED_DEFAULT_CASES;
    const std::string_view digits(text);
    std::uint64_t cases = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cases);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size()) {
        error = "KVARILAN_EXTENDED_CASES=\"" + std::string(digits) +
                "\" is not a number of cases in decimal digits";
        return std::nullopt;
    }
    return cases;
}

// The record one level's run leaves for, or reads from, the other platforms' runs.
struct Record {
    std::uint64_t cases = 0;
    std::vector<std::uint64_t> digests;
};

// The default run's record is the one the other platforms read; a run of another length keeps
// its own, so that a long local run does not become what they replay.
std::string RecordPath(const std::string& level, std::uint64_t cases) {
    std::string path = std::string(KVARILAN_EXTENDED_RECORD) + "/extended-" + level;
    if (cases != KVARILAN_EXTENDED_DEFAULT_CASES)
        path += "-" + std::to_string(cases);
    return path + ".txt";
}

[[maybe_unused]] void WriteRecord(const std::string& level, const Record& record) {
    const std::string path = RecordPath(level, record.cases);
    std::ofstream out(path);
    out << "cases " << record.cases << '\n';
    for (const std::uint64_t digest : record.digests)
        out << std::hex << digest << std::dec << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

[[maybe_unused]] std::optional<Record> ReadRecord(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    Record record;
    if (!(in >> word >> record.cases) || word != "cases")
        return std::nullopt;
    for (std::uint64_t digest = 0; in >> std::hex >> digest;)
        record.digests.push_back(digest);
    return record;
}

#if KVARILAN_X87_ORACLE
// x87 rounds long doubles to 64 bits, to nearest, only while its control word says so, and
// Windows runtimes start some programs at 53 bits: the oracle sets it for its run rather than
// trust the default, and puts back what it found.
class X87Rounding {
  public:
    X87Rounding() {
        // GCC's syntax, which MinGW shares; "memory" keeps the oracle's arithmetic on its side.
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        const auto wanted = static_cast<std::uint16_t>((saved_ & ~kControl) | kExtendedNearest);
        __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
        __asm__ volatile("fnstcw %0" : "=m"(active_) : : "memory");
    }
    ~X87Rounding() { __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory"); }
    X87Rounding(const X87Rounding&) = delete;
    X87Rounding& operator=(const X87Rounding&) = delete;

    bool Active() const { return (active_ & kControl) == kExtendedNearest; }

  private:
    // Precision control (bits 8-9): 3 is 64 bits; rounding control (bits 10-11): 0 is nearest.
    static constexpr std::uint16_t kControl = 0x0F00;
    static constexpr std::uint16_t kExtendedNearest = 0x0300;
    std::uint16_t saved_ = 0;
    std::uint16_t active_ = 0;
};

#endif

// Where x87 is the oracle the cases are checked one by one and the digests recorded; elsewhere
// the same cases must give the recorded digests.
template <typename Run>
void CheckLevel([[maybe_unused]] const std::string& level, Run run) {
    std::string error;
    const std::optional<std::uint64_t> cases = CaseCount(error);
    ASSERT_TRUE(cases) << error;
#if KVARILAN_X87_ORACLE
    const X87Rounding rounding;
    ASSERT_TRUE(rounding.Active()) << "the x87 control word does not take 64 bits to nearest";
    Record record{*cases, run(*cases)};
#ifdef KVARILAN_EXTENDED_WRITES_RECORD
    WriteRecord(level, record);
#endif
#else
    const std::string path = RecordPath(level, *cases);
    const std::optional<Record> recorded = ReadRecord(path);
    ASSERT_TRUE(recorded) << "no record in " << path
                          << ": run the x86-64 tests first (ctest --preset ci)";
    // A record of a short run would pass on almost nothing.
    ASSERT_GE(recorded->cases, std::uint64_t{KVARILAN_EXTENDED_DEFAULT_CASES})
        << path << " records " << recorded->cases << " cases, fewer than the "
        << KVARILAN_EXTENDED_DEFAULT_CASES << " of a default run: run the x86-64 tests again "
        << "without KVARILAN_EXTENDED_CASES (ctest --preset ci)";
    const std::vector<std::uint64_t> digests = run(recorded->cases);
    ASSERT_EQ(digests.size(), recorded->digests.size());
    int differing = 0;
    for (std::size_t block = 0; block < digests.size(); ++block) {
        if (digests[block] != recorded->digests[block] && ++differing <= 10)
            ADD_FAILURE() << level << ": cases " << block * kBlock << " to "
                          << (block + 1) * kBlock - 1 << " differ from the x86-64 record";
    }
    EXPECT_EQ(differing, 0);
    std::cout << level << ": " << recorded->cases << " cases, " << digests.size()
              << " blocks compared with the x86-64 record\n";
#endif
}

#if KVARILAN_X87_ORACLE
long double Native(const Fields& f) {
    unsigned char bytes[sizeof(long double)] = {};
    const auto signAndExponent =
        static_cast<std::uint16_t>(f.biasedExponent | (f.negative ? 0x8000 : 0));
    std::memcpy(bytes, &f.significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Fields FieldsOf(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint16_t signAndExponent;
    Fields f{};
    std::memcpy(&f.significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    f.negative = (signAndExponent & 0x8000) != 0;
    f.biasedExponent = signAndExponent & 0x7FFF;
    return f;
}
#endif

[[maybe_unused]] std::string Describe(const Fields& f) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%04X:%016llX", f.negative ? '-' : '+', f.biasedExponent,
                  static_cast<unsigned long long>(f.significand));
    return text;
}

// --- Formula level --------------------------------------------------------------------------

// A source unit, and the target that the input is aimed for (the call converts into all).
struct Formula {
    UnitCode source;
    UnitCode target;
    int scale = 0;  // roughly log2 of result / x, to aim at the double range's ends
};

std::vector<Formula> LinearFormulas() {
    std::vector<Formula> formulas;
    for (const CategoryInfo& info : Categories()) {
        if (!info.proportional)
            continue;
        for (const Unit& source : info.units) {
            for (const Unit& target : info.units) {
                if (target.code != source.code)
                    formulas.push_back({source.code, target.code,
                                        std::ilogb(target.factor) - std::ilogb(source.factor)});
            }
        }
    }
    return formulas;
}

std::vector<Formula> TemperatureFormulas() {
    std::vector<Formula> formulas;
    for (UnitCode source = kCelsius; source <= kReaumur; ++source) {
        for (UnitCode target = kCelsius; target <= kReaumur; ++target) {
            if (target != source)
                formulas.push_back({source, target});
        }
    }
    return formulas;
}

double FromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// A significand in [1, 2), often just below 2, where rounding carries into the exponent.
double Mantissa(Random& random) {
    const std::uint64_t fraction =
        random.Coin() ? random.Next() >> 12 : (std::uint64_t{1} << 52) - 1 - random.Below(4);
    return FromBits(std::uint64_t{0x3FF} << 52 | fraction);
}

double Signed(Random& random, double x) {
    return random.Coin() ? -x : x;
}

double DrawInput(Random& random, const Formula& formula) {
    static constexpr double kNotable[] = {273.15, 32, 459.67, 0, 100, 40, 212, 1, 0.1};
    switch (random.Below(8)) {
        case 0:  // any finite double
            for (;;) {
                const double x = FromBits(random.Next());
                if (std::isfinite(x))
                    return x;
            }
        case 1: {  // ordinary magnitudes
            const double mantissa = Mantissa(random);
            return Signed(random, std::ldexp(mantissa, random.Between(-30, 30)));
        }
        case 2: {  // typed: up to 4 digits (sometimes 17) and a power of ten
            const int digits = random.Below(8) == 0 ? 17 : random.Between(1, 4);
            std::string text = std::to_string(random.Below(std::uint64_t{1} << 60));
            text.resize(static_cast<std::size_t>(digits), '0');
            text += "e" + std::to_string(random.Between(-8, 8));
            double x = 0;
            std::from_chars(text.data(), text.data() + text.size(), x);
            return Signed(random, x);
        }
        case 3: {  // few significant bits: exact products, ties in either rounding
            const int bits = random.Between(1, 53);
            const std::uint64_t odd =
                (random.Next() >> (64 - bits)) | 1 | std::uint64_t{1} << (bits - 1);
            return Signed(random, std::ldexp(static_cast<double>(odd), random.Between(-70, 20)));
        }
        case 4: {  // a few units in the last place from a notable value
            const double base = Signed(random, kNotable[random.Below(std::size(kNotable))]);
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(base);
            const auto step = static_cast<std::uint64_t>(random.Between(0, 64));
            const double x = FromBits(random.Coin() ? bits + step : bits - step);
            return std::isfinite(x) ? x : base;  // not below zero's bits
        }
        case 5: {  // results near the largest double
            const double mantissa = Mantissa(random);
            return Signed(random,
                          std::ldexp(mantissa, 1023 - formula.scale + random.Between(-3, 0)));
        }
        case 6: {  // results near the smallest normal double and among the subnormals
            const double mantissa = Mantissa(random);
            return Signed(random,
                          std::ldexp(mantissa, random.Between(-1080, -1018) - formula.scale));
        }
        default:  // subnormal inputs
            return Signed(random, FromBits(random.Next() >> 12));
    }
}

#if KVARILAN_X87_ORACLE
// The formulas again, with x87's long double, the catalogue's factors and the decimals as the
// compiler reads them.
long double NativeResult(const Unit& source, const Unit& target, bool proportional, double x) {
    const auto t = static_cast<long double>(x);
    if (proportional)
        return t * static_cast<long double>(target.factor) /
               static_cast<long double>(source.factor);
    const long double celsius = source.code == kCelsius      ? t
                                : source.code == kKelvin     ? t - 273.15L
                                : source.code == kFahrenheit ? (t - 32.0L) * (5.0L / 9.0L)
                                                             : t * 1.25L;
    switch (target.code) {
        case kCelsius:
            return celsius;
        case kKelvin:
            return celsius + 273.15L;
        case kFahrenheit:
            return source.code == kReaumur ? t * 2.25L + 32.0L : celsius * 1.8L + 32.0L;
        default:
            return source.code == kFahrenheit ? (t - 32.0L) * (4.0L / 9.0L) : celsius * 0.8L;
    }
}
#endif

// What a conversion wrote into one field.
struct Written {
    UnitCode code;
    std::string text;
    double value;
};

// A text of up to 16 bytes (results have at most 15) as two words.
void AddText(Digests& digests, const std::string& text) {
    std::uint64_t words[2] = {0, 0};
    std::memcpy(words, text.data(), std::min<std::size_t>(text.size(), sizeof words));
    digests.Add(words[0]);
    digests.Add(words[1] ^ text.size());
}

// Each case is one result of a conversion called as the window calls it, through Convert: the
// text and the double it shows, and the extended value before rounding. A call that overflows
// counts one case for the unit where it stops, whose field it must leave alone.
std::vector<std::uint64_t> RunFormulas(std::uint64_t cases) {
    SeparatorGuard comma(U',');
    const std::vector<Formula> linear = LinearFormulas();
    const std::vector<Formula> temperature = TemperatureFormulas();
    Random random(0x4B766172696C616E);
    Digests digests;
    [[maybe_unused]] std::uint64_t differences = 0, ties = 0, subnormals = 0, overflows = 0;
    std::uint64_t unaccounted = 0;
    std::vector<Written> written;
    auto record = [&written](UnitCode code, std::string_view text, double value) {
        written.push_back({code, std::string(text), value});
    };
    std::uint64_t i = 0;
    for (std::uint64_t call = 0; i < cases; ++call) {
        // Calls alternate between the 590 linear formulas' sources and the twelve temperature
        // ones', the input aimed for the drawn target.
        const Formula& f = call % 2 == 0 ? linear[random.Below(linear.size())]
                                         : temperature[random.Below(temperature.size())];
        const double x = DrawInput(random, f);
        written.clear();
        bool overflowed = false;
        try {
            Convert(f.source, x, record);
        } catch (const OverflowError&) {
            overflowed = true;
        }

        const CategoryInfo& info = CategoryInfoOf(CategoryOf(f.source));
        const Unit& source = *FindUnit(f.source);
        std::size_t next = 0;  // the next write to account for
        bool stopped = false;
        for (const Unit& target : info.units) {
            if (target.code == source.code)
                continue;
            const Extended result =
                info.proportional
                    ? LinearResult(Extended(x), Extended(target.factor), Extended(source.factor))
                    : TemperatureResult(source.code, target.code, x);
            const Fields fields = result.ToFields();
            const double rounded = result.ToDouble();
            const bool stops = std::isinf(rounded);
            const Written* w = next < written.size() ? &written[next] : nullptr;
            digests.Add(fields);
            digests.Add(w ? w->value : 0.0);
            digests.Add(std::uint64_t{w ? static_cast<std::uint64_t>(w->code) : 0U});
            if (w)
                AddText(digests, w->text);
            digests.EndCase(i);
            ++i;
            ++next;
#if KVARILAN_X87_ORACLE
            const long double native = NativeResult(source, target, info.proportional, x);
            const auto nativeRounded = static_cast<double>(native);
            bool same = fields == FieldsOf(native);
            if (std::isinf(nativeRounded)) {
                same = same && w == nullptr && overflowed;
            } else {
                same = same && w != nullptr && w->code == target.code &&
                       std::bit_cast<std::uint64_t>(w->value) ==
                           std::bit_cast<std::uint64_t>(nativeRounded) &&
                       w->text == FormatResult(nativeRounded);
            }
            if (!same && ++differences <= 10) {
                std::ostringstream shown;
                shown << std::hexfloat;
                if (w)
                    shown << w->code << " " << w->value << " \"" << w->text << "\"";
                else
                    shown << (overflowed ? "nothing, and an overflow" : "nothing");
                ADD_FAILURE() << "case " << i - 1 << ": " << f.source << " -> " << target.code
                              << " of x = " << std::hexfloat << x << ": wrote " << shown.str()
                              << "; x87 " << nativeRounded << " \"" << FormatResult(nativeRounded)
                              << "\" from " << Describe(FieldsOf(native)) << ", extended "
                              << Describe(fields) << std::defaultfloat;
            }
            ties += (fields.significand & 0x7FF) == 0x400 && std::isnormal(nativeRounded);
            subnormals +=
                nativeRounded != 0 && !std::isnormal(nativeRounded) && std::isfinite(nativeRounded);
            overflows += std::isinf(nativeRounded);
#endif
            if (stops) {
                stopped = true;
                break;
            }
        }
        // Every other field written up to an overflow, which leaves its own field alone.
        if ((written.size() != (stopped ? next - 1 : next) || overflowed != stopped) &&
            ++unaccounted <= 10)
            ADD_FAILURE() << "case " << i - 1 << ": " << f.source << " of x = " << std::hexfloat
                          << x << std::defaultfloat << " wrote " << written.size() << " fields"
                          << (overflowed ? " and overflowed" : "") << ", expected " << next
                          << (stopped ? " up to an overflow" : "");
    }
    EXPECT_EQ(unaccounted, 0U);
#if KVARILAN_X87_ORACLE
    EXPECT_EQ(differences, 0U);
    std::cout << "formulas: " << i << " results of " << cases << " cases asked, " << differences
              << " differences from x87; " << ties << " halfway between doubles, " << subnormals
              << " subnormal, " << overflows << " overflowing\n";
    // The draw must keep reaching the cases that matter.
    if (cases >= 100000) {
        EXPECT_GT(ties, cases / 1000);
        EXPECT_GT(subnormals, cases / 100);
        // A call stops at its first overflow: about one result in a hundred overflows.
        EXPECT_GT(overflows, cases / 200);
    }
#endif
    return digests.Finish();
}

TEST(ExtendedDifferential, EveryFormula) {
    CheckLevel("formulas", RunFormulas);
}

// The oracle takes its factors from the catalogue, so a factor one unit in the last place off
// would pass it while showing other digits: here they are typed once more, apart from it, as
// the decimals and relations they come from.
struct Definition {
    UnitCode code;
    double factor;
};

constexpr Definition kDefinitions[] = {
    {1, 1.0},
    {2, 3.28084},
    {3, 1.09361},
    {4, 39.37008},
    {5, 1.40607424071991},
    {6, 0.468696},
    {7, 0.0005399568034557236},
    {8, 0.0006213688756330195},
    {9, 0.00013391183244951523},
    {10, 0.00093738},
    {11, 22.4972},
    {12, 6.688784246575342e-12 / (648000.0 / std::numbers::pi)},  // 648000/pi au
    {13, 1.0570254669145744e-16},
    {14, 6.688784246575342e-12},
    {15, 1e10},
    {21, 1.0},
    {22, 1000.0},
    {23, 5000.0},
    {24, 33.48930418602907},
    {25, 35.27336860670194},
    {26, 32.15072258749015},
    {27, 267.9169457468185},
    {28, 2.441928438749878},
    {29, 2.2046244201837775},
    {30, 0.06104831308554108},
    {31, 78.14184074949259},
    {32, 234.42552224847773},
    {33, 2.0408163265306123},
    {41, 1.0},
    {42, 1000.0},
    {43, 220.07042253521126},
    {44, 264.55026455026456},
    {45, 880.2816901408451},
    {46, 1761.0},
    {47, 27.5},
    {48, 6.289308176100629},
    {61, 1.0},
    {62, 0.2777777777777778},
    {63, 0.5399568034557235},
    {64, 0.6213688756330196},
    {81, 1.0},
    {82, 0.0001},
    {83, 0.01},
    {84, 0.00024709661477637757},
    {121, 1.0},
    {122, 60.0},
    {123, 3600.0},
    {124, 0.017453292519943295},
    {125, 1.1111111111111112},
    {141, 1.0},
    {142, 1 / 4.1868},
    {143, 1 / 3600.0},
    {144, 1 / 9.80665},
    {161, 1.0},
    {162, 0.001},
    {163, 1 / 735.499},
    {164, 1 / 745.7},
    {165, 1 / 4.1868},
    {166, 1 / 1.163},
    {167, 1 / 9.80665},
    {168, 1e7},
    {181, 1.0},
    {182, 0.00001},
    {183, 0.101972},
    {184, 0.0000101972},
    {185, 9.869e-6},
    {186, 0.0075006},
    {187, 0.101972},
    {188, 1e-6},
};

TEST(ExtendedDifferential, FactorsAreTheirDefinitions) {
    std::size_t defined = 0;
    for (const Definition& d : kDefinitions) {
        const Unit* unit = FindUnit(d.code);
        ASSERT_NE(unit, nullptr) << d.code;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(unit->factor),
                  std::bit_cast<std::uint64_t>(d.factor))
            << "unit " << d.code << ": " << std::hexfloat << unit->factor << ", defined as "
            << d.factor << std::defaultfloat;
    }
    for (const CategoryInfo& info : Categories())
        defined += info.proportional ? info.units.size() : 0;
    EXPECT_EQ(defined, std::size(kDefinitions)) << "a unit without a definition here";
}

// --- Operation level ------------------------------------------------------------------------

constexpr int kMaxBiased = 0x7FFE;
constexpr int kBias = 16383;

std::uint64_t DrawSignificand(Random& random) {
    switch (random.Below(4)) {
        case 0:
            return random.Next();
        case 1: {  // few bits: exact products and quotients, ties
            const std::uint64_t bits = random.Next();
            return bits & ~std::uint64_t{0} << random.Between(0, 63);
        }
        case 2:  // all ones or nearly: carries
            return ~std::uint64_t{0} - random.Below(4);
        default:  // halfway between two doubles
            return (random.Next() & ~std::uint64_t{0x7FF}) | 0x400;
    }
}

int DrawBiasedExponent(Random& random) {
    switch (random.Below(5)) {
        case 0:
            return random.Between(0, kMaxBiased);
        case 1:  // the subnormals and the smallest normals
            return random.Between(0, 80);
        case 2:  // the largest values
            return random.Between(kMaxBiased - 80, kMaxBiased);
        case 3: {  // the ends of the double range
            const int end = random.Coin() ? 1023 : -1022;
            return kBias + end + random.Between(-70, 5);
        }
        default:
            return kBias + random.Between(-80, 80);
    }
}

Fields MakeFields(bool negative, int biasedExponent, std::uint64_t significand) {
    biasedExponent = std::clamp(biasedExponent, 0, kMaxBiased);
    if (biasedExponent == 0)
        significand &= ~kTopBit;
    else
        significand |= kTopBit;
    return {negative, biasedExponent, significand};
}

// A second operand to go with a: aligned for sums and differences, or aimed so that the
// product or quotient lands at the overflow or subnormal edge.
Fields DrawPartner(Random& random, const Fields& a) {
    const int e = a.biasedExponent;
    int exponent = 0;
    switch (random.Below(8)) {
        case 0:
            exponent = e + random.Between(-3, 3);
            break;
        case 1: {  // shifted into the sticky bits
            const int direction = random.Coin() ? 1 : -1;
            exponent = e + direction * random.Between(60, 70);
            break;
        }
        case 2:  // product near overflow
            exponent = 3 * kBias - e + random.Between(-2, 2);
            break;
        case 3:  // product among the subnormals
            exponent = kBias - e + 1 + random.Between(-70, 3);
            break;
        case 4:  // quotient near overflow
            exponent = e - kBias - 1 + random.Between(-2, 2);
            break;
        case 5:  // quotient among the subnormals
            exponent = e + kBias - 1 + random.Between(-3, 70);
            break;
        case 6:
            if (random.Coin())
                return {!a.negative, a.biasedExponent, a.significand};  // a + b is zero
            return {random.Coin(), 0, 0};
        default:
            exponent = DrawBiasedExponent(random);
            break;
    }
    const bool negative = random.Coin();
    return MakeFields(negative, exponent, DrawSignificand(random));
}

std::vector<std::uint64_t> RunOperations(std::uint64_t cases) {
    Random random(0x6F7065726174696F);
    Digests digests;
    [[maybe_unused]] std::uint64_t differences = 0, subnormals = 0, overflows = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const bool negative = random.Coin();
        const int exponent = DrawBiasedExponent(random);
        const Fields af = MakeFields(negative, exponent, DrawSignificand(random));
        const Fields bf = DrawPartner(random, af);
        double d;
        do {
            d = FromBits(random.Next());
        } while (!std::isfinite(d));
        const Extended a = Extended::FromFields(af), b = Extended::FromFields(bf);
        struct Result {
            const char* operation;
            Fields fields;
        };
        const bool divides = bf.significand != 0;
        const Result results[] = {
            {"a * b", (a * b).ToFields()},
            {"a / b", divides ? (a / b).ToFields() : Fields{}},
            {"a + b", (a + b).ToFields()},
            {"a - b", (a - b).ToFields()},
            {"double d", Extended(d).ToFields()},
        };
        const double rounded = a.ToDouble();
        for (const Result& r : results)
            digests.Add(r.fields);
        digests.Add(rounded);
        digests.EndCase(i);
#if KVARILAN_X87_ORACLE
        const long double x = Native(af), y = Native(bf);
        const Fields native[] = {
            FieldsOf(x * y), divides ? FieldsOf(x / y) : Fields{},  FieldsOf(x + y),
            FieldsOf(x - y), FieldsOf(static_cast<long double>(d)),
        };
        for (std::size_t k = 0; k < std::size(results); ++k) {
            subnormals += native[k].biasedExponent == 0 && native[k].significand != 0;
            overflows += native[k].biasedExponent == 0x7FFF;
            if (results[k].fields != native[k] && ++differences <= 10)
                ADD_FAILURE() << "case " << i << ": a = " << Describe(af)
                              << ", b = " << Describe(bf) << ", d = " << std::hexfloat << d
                              << std::defaultfloat << ": " << results[k].operation << " is "
                              << Describe(results[k].fields) << ", x87 " << Describe(native[k]);
        }
        const auto nativeRounded = static_cast<double>(x);
        if (std::bit_cast<std::uint64_t>(rounded) != std::bit_cast<std::uint64_t>(nativeRounded) &&
            ++differences <= 10)
            ADD_FAILURE() << "case " << i << ": a = " << Describe(af) << " to double is "
                          << std::hexfloat << rounded << ", x87 " << nativeRounded
                          << std::defaultfloat;
#endif
    }
#if KVARILAN_X87_ORACLE
    EXPECT_EQ(differences, 0U);
    std::cout << "operations: " << cases << " cases of *, /, +, -, to and from double, "
              << differences << " differences from x87; " << subnormals << " subnormal results, "
              << overflows << " overflowing\n";
#endif
    return digests.Finish();
}

TEST(ExtendedDifferential, EveryOperation) {
    CheckLevel("operations", RunOperations);
}

}  // namespace
}  // namespace kvarilan
