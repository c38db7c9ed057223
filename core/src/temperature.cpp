#include "kvarilan/temperature.h"

#include <stdexcept>
#include <string>

#include "extended.h"
#include "kvarilan/numbertext.h"

namespace kvarilan {
namespace {

// Held in extended precision: 273.15 and 1.8 are not doubles, and 5/9 is rounded once.
constexpr Extended kKelvinOffset = 273.15L;
constexpr Extended kCelsiusToFahrenheit = 1.8L;
constexpr Extended kCelsiusToReaumur = 0.8L;
constexpr Extended kFahrenheitToCelsius = 5.0L / 9.0L;
constexpr Extended kFahrenheitToReaumur = 4.0L / 9.0L;
constexpr Extended kFahrenheitOffset = 32.0L;
constexpr Extended kReaumurToCelsius = 1.25L;
constexpr Extended kReaumurToFahrenheit = 2.25L;

}  // namespace

void ConvertTemperature(UnitCode source, double x, FieldSink setFieldText) {
    // The typed value enters extended precision before the first operation: x - 273.15 done in
    // double would already lose the digits that show.
    const auto t = static_cast<Extended>(x);
    auto write = [&](UnitCode code, Extended value) {
        setFieldText(code, FormatResult(RoundToDouble(value)));
    };
    switch (source) {
        case kCelsius:
            write(kKelvin, t + kKelvinOffset);
            write(kFahrenheit, t * kCelsiusToFahrenheit + kFahrenheitOffset);
            write(kReaumur, t * kCelsiusToReaumur);
            return;
        case kKelvin: {
            const Extended c = t - kKelvinOffset;
            write(kCelsius, c);
            write(kFahrenheit, c * kCelsiusToFahrenheit + kFahrenheitOffset);
            write(kReaumur, c * kCelsiusToReaumur);
            return;
        }
        case kFahrenheit: {
            const Extended a = t - kFahrenheitOffset;
            write(kCelsius, a * kFahrenheitToCelsius);
            write(kKelvin, a * kFahrenheitToCelsius + kKelvinOffset);
            write(kReaumur, a * kFahrenheitToReaumur);
            return;
        }
        case kReaumur:
            write(kCelsius, t * kReaumurToCelsius);
            write(kKelvin, t * kReaumurToCelsius + kKelvinOffset);
            write(kFahrenheit, t * kReaumurToFahrenheit + kFahrenheitOffset);
            return;
        default:
            throw std::invalid_argument("ConvertTemperature: " + std::to_string(source) +
                                        " is not a temperature unit");
    }
}

}  // namespace kvarilan
