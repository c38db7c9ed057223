// The core's share of one keystroke, and its two number-text steps.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <span>
#include <string>
#include <vector>

#include "conversions.h"
#include "kvarilan/catalogue.h"
#include "kvarilan/convert.h"
#include "kvarilan/numbertext.h"

namespace {

using namespace kvarilan;

// Results of ordinary conversions: fixed and scientific, ties and plain values.
const std::vector<double>& SampleValues() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (const Unit& unit : CategoryInfoOf(Category::Length).units)
            v.push_back(12.5 * unit.factor);
        v.push_back(273.15);
        v.push_back(-0.5);
        v.push_back(12345.678);
        return v;
    }();
    return values;
}

// Typing "12,5" in the Metre field: parse, then 14 results formatted and stored.
void BM_LengthKeystroke(benchmark::State& state) {
    SetDecimalSeparator(U',');
    const std::span<const Unit> units = CategoryInfoOf(Category::Length).units;
    std::vector<std::string> fields(units.size());
    for (auto _ : state) {
        const std::optional<double> x = ParseNumber("12,5");
        Convert(units.front().code, *x, [&](UnitCode code, std::string_view text) {
            fields[static_cast<std::size_t>(code - units.front().code)].assign(text);
        });
        benchmark::DoNotOptimize(fields.data());
    }
}
BENCHMARK(BM_LengthKeystroke);

void BM_ParseNumber(benchmark::State& state) {
    SetDecimalSeparator(U',');
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber("12,5"));
}
BENCHMARK(BM_ParseNumber);

void BM_FormatResult(benchmark::State& state) {
    SetDecimalSeparator(U',');
    const auto& values = SampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatResult(values[i]));
        i = i + 1 == values.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_FormatResult);

// One conversion's arithmetic, x * f / s rounded to double, over the Length table's pairs: the
// program's software extended type beside x87's hardware (where long double is x87's).
template <typename Convert>
void ConversionArithmetic(benchmark::State& state, Convert convert) {
    const auto units = CategoryInfoOf(Category::Length).units;
    std::size_t i = 0, j = 1;
    double x = 12.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(x, units[j].factor, units[i].factor));
        j = j + 1 == units.size() ? 0 : j + 1;
        i = j == 0 ? (i + 1 == units.size() ? 0 : i + 1) : i;
        x += 0.25;
    }
}

void BM_ConversionExtended(benchmark::State& state) {
    ConversionArithmetic(state, [](double x, double f, double s) {
        return LinearResult(Extended(x), Extended(f), Extended(s)).ToDouble();
    });
}
BENCHMARK(BM_ConversionExtended);

#if LDBL_MANT_DIG == 64
void BM_ConversionNativeX87(benchmark::State& state) {
    ConversionArithmetic(state, [](double x, double f, double s) {
        return static_cast<double>(static_cast<long double>(x) * static_cast<long double>(f) /
                                   static_cast<long double>(s));
    });
}
BENCHMARK(BM_ConversionNativeX87);
#endif

}  // namespace
