#pragma once

#include "kvarilan/fieldsink.h"
#include "kvarilan/unitcode.h"

namespace kvarilan {

// Temperature unit codes: Celsius 101, Kelvin 102, Fahrenheit 103, Reaumur 104.
inline constexpr UnitCode kCelsius = 101;
inline constexpr UnitCode kKelvin = 102;
inline constexpr UnitCode kFahrenheit = 103;
inline constexpr UnitCode kReaumur = 104;

// Writes x, a temperature in unit `source` (101-104), into the other three units in ascending
// code order. Every formula runs in 64-bit-mantissa extended precision with extended constants
// (273.15, 1.8, 0.8, 5/9, 4/9) and is rounded once to double, then FormatResult.
// With ",": Kelvin 273.15 writes (101, "-2,273E-0014"), (103, "32"), (104, "-1,819E-0014"):
// the typed double lies below the extended 273.15.
// Throws OverflowError at the first result beyond the double range (Reaumur 1E308 writes
// Celsius and Kelvin, then stops at Fahrenheit); std::invalid_argument for another code.
void ConvertTemperature(UnitCode source, double x, FieldSink setFieldText);

}  // namespace kvarilan
