// The extended arithmetic against x87's own, case by case, at two levels: every conversion
// formula on inputs drawn to hit ties, subnormal results and overflow, and each operation on
// arbitrary 80-bit operands (subnormals, the overflow edge, carries, sticky bits). Where long
// double is not x87's, the same cases are drawn and their results compared, block by block,
// with the digests that the x86-64 run recorded.
//
// KVARILAN_EXTENDED_CASES sets the number of cases per level for a longer run.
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
#include <optional>
#include <string>
#include <vector>

#include "conversions.h"
#include "extended.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/temperature.h"

#if LDBL_MANT_DIG == 64
#define KVARILAN_X87_ORACLE 1
#else
#define KVARILAN_X87_ORACLE 0
#endif

namespace kvarilan {
namespace {

using Fields = Extended::Fields;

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

[[maybe_unused]] std::uint64_t DefaultCases() {
    if (const char* text = std::getenv("KVARILAN_EXTENDED_CASES"))
        return std::strtoull(text, nullptr, 10);
    return KVARILAN_EXTENDED_DEFAULT_CASES;
}

// The record one level's run leaves for, or reads from, the other platforms' runs.
struct Record {
    std::uint64_t cases = 0;
    std::vector<std::uint64_t> digests;
};

std::string RecordPath(const std::string& level) {
    return std::string(KVARILAN_EXTENDED_RECORD) + "/extended-" + level + ".txt";
}

[[maybe_unused]] void WriteRecord(const std::string& level, const Record& record) {
    std::ofstream out(RecordPath(level));
    out << "cases " << record.cases << '\n';
    for (const std::uint64_t digest : record.digests)
        out << std::hex << digest << std::dec << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << RecordPath(level);
}

[[maybe_unused]] std::optional<Record> ReadRecord(const std::string& level) {
    std::ifstream in(RecordPath(level));
    std::string word;
    Record record;
    if (!(in >> word >> record.cases) || word != "cases")
        return std::nullopt;
    for (std::uint64_t digest = 0; in >> std::hex >> digest;)
        record.digests.push_back(digest);
    return record;
}

// Where x87 is the oracle the cases are checked one by one and the digests recorded; elsewhere
// the same cases must give the recorded digests.
template <typename Run>
void CheckLevel([[maybe_unused]] const std::string& level, Run run) {
#if KVARILAN_X87_ORACLE
    Record record{DefaultCases(), run(DefaultCases())};
#ifdef KVARILAN_EXTENDED_WRITES_RECORD
    WriteRecord(level, record);
#endif
#else
    const std::optional<Record> recorded = ReadRecord(level);
    ASSERT_TRUE(recorded) << "no record in " << RecordPath(level)
                          << ": run the x86-64 tests first (ctest --preset ci)";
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

struct Formula {
    UnitCode source;
    UnitCode target;
    double factor = 0;  // of the target and of the source; 0 for temperature
    double sourceFactor = 0;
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
                    formulas.push_back({source.code, target.code, target.factor, source.factor,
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
// The formulas again, with x87's long double and the decimals as the compiler reads them.
long double NativeResult(const Formula& f, double x) {
    const auto t = static_cast<long double>(x);
    if (f.factor != 0)
        return t * static_cast<long double>(f.factor) / static_cast<long double>(f.sourceFactor);
    const long double celsius = f.source == kCelsius      ? t
                                : f.source == kKelvin     ? t - 273.15L
                                : f.source == kFahrenheit ? (t - 32.0L) * (5.0L / 9.0L)
                                                          : t * 1.25L;
    switch (f.target) {
        case kCelsius:
            return celsius;
        case kKelvin:
            return celsius + 273.15L;
        case kFahrenheit:
            return f.source == kReaumur ? t * 2.25L + 32.0L : celsius * 1.8L + 32.0L;
        default:
            return f.source == kFahrenheit ? (t - 32.0L) * (4.0L / 9.0L) : celsius * 0.8L;
    }
}
#endif

std::vector<std::uint64_t> RunFormulas(std::uint64_t cases) {
    const std::vector<Formula> linear = LinearFormulas();
    const std::vector<Formula> temperature = TemperatureFormulas();
    Random random(0x4B766172696C616E);
    Digests digests;
    [[maybe_unused]] std::uint64_t differences = 0, ties = 0, subnormals = 0, overflows = 0;
    for (std::uint64_t i = 0; i < cases; ++i) {
        // Half the cases go to the twelve temperature formulas, half to the 590 linear ones.
        const Formula& f = i % 2 == 0 ? linear[random.Below(linear.size())]
                                      : temperature[random.Below(temperature.size())];
        const double x = DrawInput(random, f);
        const Extended result =
            f.factor != 0 ? LinearResult(Extended(x), Extended(f.factor), Extended(f.sourceFactor))
                          : TemperatureResult(f.source, f.target, x);
        const Fields fields = result.ToFields();
        const double rounded = result.ToDouble();
        digests.Add(fields);
        digests.Add(rounded);
        digests.EndCase(i);
#if KVARILAN_X87_ORACLE
        const long double native = NativeResult(f, x);
        const auto nativeRounded = static_cast<double>(native);
        if (fields != FieldsOf(native) ||
            std::bit_cast<std::uint64_t>(rounded) != std::bit_cast<std::uint64_t>(nativeRounded)) {
            if (++differences <= 10)
                ADD_FAILURE() << "case " << i << ": " << f.source << " -> " << f.target
                              << " of x = " << std::hexfloat << x << ": " << Describe(fields) << " "
                              << rounded << ", x87 " << Describe(FieldsOf(native)) << " "
                              << nativeRounded << std::defaultfloat;
        }
        ties += (fields.significand & 0x7FF) == 0x400 && std::isnormal(rounded);
        subnormals += rounded != 0 && !std::isnormal(rounded) && std::isfinite(rounded);
        overflows += std::isinf(rounded);
#endif
    }
#if KVARILAN_X87_ORACLE
    EXPECT_EQ(differences, 0U);
    std::cout << "formulas: " << cases << " cases, " << differences << " differences from x87; "
              << ties << " results halfway between doubles, " << subnormals << " subnormal, "
              << overflows << " overflowing\n";
    // The draw must keep reaching the cases that matter.
    if (cases >= 100000) {
        EXPECT_GT(ties, cases / 1000);
        EXPECT_GT(subnormals, cases / 100);
        EXPECT_GT(overflows, cases / 100);
    }
#endif
    return digests.Finish();
}

TEST(ExtendedDifferential, EveryFormula) {
    CheckLevel("formulas", RunFormulas);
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
