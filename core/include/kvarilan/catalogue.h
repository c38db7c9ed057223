// The unit catalogue: the ten categories in tab order, their units with codes, labels and
// factors, and the proportional conversion. It is the one source of these tables; the windows
// build their tabs, labels and fields from it.
#pragma once

#include <span>
#include <string_view>

#include "kvarilan/fieldsink.h"
#include "kvarilan/unitcode.h"

namespace kvarilan {

enum class Category {
    Length,
    Mass,
    Volume,
    Speed,
    Area,
    Temperature,
    Angle,
    Energy,
    Power,
    Pressure,
};

struct Unit {
    UnitCode code;
    std::string_view label;  // UTF-8, shown exactly, runs of spaces included
    double factor;           // value in this unit per base unit; 0 for temperature units
};

struct CategoryInfo {
    Category category;
    std::string_view caption;     // the tab's caption, UTF-8
    std::span<const Unit> units;  // ascending codes, base unit first
    bool proportional;            // false only for temperature, which has formulas
};

// All ten categories in tab order: Length, Mass, Volume, Speed, Area, Temperature, Angle,
// Energy, Power, Pressure.
std::span<const CategoryInfo> Categories() noexcept;

// The category's entry in Categories().
const CategoryInfo& CategoryInfoOf(Category category) noexcept;

// The unit with this code, or nullptr when no unit has it.
const Unit* FindUnit(UnitCode code) noexcept;

// The category of a unit code; throws std::invalid_argument for a code no unit has.
Category CategoryOf(UnitCode code);

// Writes x, a value in unit `source`, converted into every other unit of a proportional
// category, in ascending code order: v = x * f[j] / f[source], product then quotient in
// 64-bit-mantissa extended precision, rounded once to double, then FormatResult.
// Example: Length, source 1 (metre), x = 1 writes (2, "3,281"), (3, "1,094"), ... (15, "1E0010").
// Throws OverflowError at the first unit whose result leaves the double range: earlier units
// have been written, that one and later ones are not. Throws std::invalid_argument when the
// category is not proportional or `source` is not one of its codes (nothing is written).
void ConvertLinear(Category category, UnitCode source, double x, FieldSink setFieldText);

}  // namespace kvarilan
