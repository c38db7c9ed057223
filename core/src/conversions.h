// One converted value before its rounding to double: what ConvertLinear and ConvertTemperature
// write, and what the tests compare with x87 and between platforms.
#pragma once

#include <cfloat>
#include <cstdint>

#include "extended.h"
#include "kvarilan/temperature.h"

namespace kvarilan {

// x in the unit of sourceFactor, in the unit of factor: the product first, then the quotient.
// The arguments are the doubles typed and listed, which a keystroke converts once.
constexpr Extended LinearResult(Extended x, Extended factor, Extended sourceFactor) {
    return x * factor / sourceFactor;
}

// The temperature constants, each a quotient of exact integers rounded once to 64 bits: the
// same values wherever the program is built.
inline constexpr Extended kKelvinOffset = Extended(27315.0) / Extended(100.0);
inline constexpr Extended kCelsiusToFahrenheit = Extended(9.0) / Extended(5.0);
inline constexpr Extended kCelsiusToReaumur = Extended(4.0) / Extended(5.0);
inline constexpr Extended kFahrenheitToCelsius = Extended(5.0) / Extended(9.0);
inline constexpr Extended kFahrenheitToReaumur = Extended(4.0) / Extended(9.0);
inline constexpr Extended kFahrenheitOffset = Extended(32.0);
inline constexpr Extended kReaumurToCelsius = Extended(1.25);
inline constexpr Extended kReaumurToFahrenheit = Extended(2.25);

// Their bits, as x87 holds them.
static_assert(kKelvinOffset.ToFields() == Extended::Fields{false, 0x4007, 0x8893333333333333});
static_assert(kCelsiusToFahrenheit.ToFields() ==
              Extended::Fields{false, 0x3FFF, 0xE666666666666666});
static_assert(kCelsiusToReaumur.ToFields() == Extended::Fields{false, 0x3FFE, 0xCCCCCCCCCCCCCCCD});
static_assert(kFahrenheitToCelsius.ToFields() ==
              Extended::Fields{false, 0x3FFE, 0x8E38E38E38E38E39});
static_assert(kFahrenheitToReaumur.ToFields() ==
              Extended::Fields{false, 0x3FFD, 0xE38E38E38E38E38E});

#if LDBL_MANT_DIG == 64
namespace detail {
// A positive normal x87 long double, taken apart by exact scalings by two.
constexpr Extended FromNative(long double value) {
    int exponent = 0;
    for (; value >= 0x1p64L; value /= 2)
        ++exponent;
    for (; value < 0x1p63L; value *= 2)
        --exponent;
    return Extended::FromFields({false, exponent + 16383 + 63, static_cast<std::uint64_t>(value)});
}
}  // namespace detail

// Where long double is x87's, the compiler's own reading of the decimals agrees.
static_assert(kKelvinOffset == detail::FromNative(273.15L));
static_assert(kCelsiusToFahrenheit == detail::FromNative(1.8L));
static_assert(kCelsiusToReaumur == detail::FromNative(0.8L));
static_assert(kFahrenheitToCelsius == detail::FromNative(5.0L / 9.0L));
static_assert(kFahrenheitToReaumur == detail::FromNative(4.0L / 9.0L));
#endif

// x, a temperature in unit source, in unit target: two different temperature units.
constexpr Extended TemperatureResult(UnitCode source, UnitCode target, double x) {
    const Extended t(x);
    switch (source) {
        case kCelsius:
            return target == kKelvin       ? t + kKelvinOffset
                   : target == kFahrenheit ? t * kCelsiusToFahrenheit + kFahrenheitOffset
                                           : t * kCelsiusToReaumur;
        case kKelvin: {
            const Extended c = t - kKelvinOffset;
            return target == kCelsius      ? c
                   : target == kFahrenheit ? c * kCelsiusToFahrenheit + kFahrenheitOffset
                                           : c * kCelsiusToReaumur;
        }
        case kFahrenheit: {
            const Extended a = t - kFahrenheitOffset;
            return target == kCelsius  ? a * kFahrenheitToCelsius
                   : target == kKelvin ? a * kFahrenheitToCelsius + kKelvinOffset
                                       : a * kFahrenheitToReaumur;
        }
        default:
            return target == kCelsius  ? t * kReaumurToCelsius
                   : target == kKelvin ? t * kReaumurToCelsius + kKelvinOffset
                                       : t * kReaumurToFahrenheit + kFahrenheitOffset;
    }
}

}  // namespace kvarilan
