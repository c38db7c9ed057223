// The unit catalogue: the ten categories in tab order, their units with codes, labels and
// factors, and the proportional conversion. It is the one source of these tables; the windows
// build their tabs, labels and fields from it.
#pragma once

#include <array>
#include <cstddef>
#include <numbers>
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

// The rows. A unit added here needs its row on its category's page too (kPages in
// ui/forms/PageLayouts.cpp): the build stops until both are there.
namespace catalogue {

// A factor is the value in the unit per base unit: 1 m is 3.28084 ft.

inline constexpr Unit kLength[] = {
    {1, "Метр", 1.0},
    {2, "Фут", 3.28084},
    {3, "Ярд", 1.09361},
    {4, "Дюйм", 39.37008},
    {5, "Аршин", 1.40607424071991},
    {6, "Сажень", 0.468696},
    {7, "Морская миля", 0.0005399568034557236},
    {8, "Сухопутная миля", 0.0006213688756330195},
    {9, "Старая русская миля", 0.00013391183244951523},
    {10, "Верста", 0.00093738},
    {11, "Вершок", 22.4972},
    // A parsec is 648000/pi astronomical units of 1.49504e11 m, the size the unit below uses;
    // the older value here was ten times too large.
    {12, "Парсек", 6.688784246575342e-12 / (648000.0 / std::numbers::pi)},
    {13, "Световой год", 1.0570254669145744e-16},
    {14, "Астрономическая ед.", 6.688784246575342e-12},
    {15, "Ангстрем", 1e10},
};

inline constexpr Unit kMass[] = {
    {21, "Килограмм", 1.0},
    {22, "Грамм", 1000.0},
    {23, "Карат", 5000.0},
    {24, "Унция аптекарская рус.", 33.48930418602907},
    {25, "Унция торговая англ.", 35.27336860670194},
    {26, "Унция монетарная англ.       (троицкая, аптекарская) ", 32.15072258749015},
    {27, "Драхма", 267.9169457468185},
    {28, "Фунт старо-русский", 2.441928438749878},
    {29, "Фунт английский", 2.2046244201837775},
    {30, "Пуд", 0.06104831308554108},
    {31, "Лот", 78.14184074949259},
    {32, "Золотник", 234.42552224847773},
    {33, "Ливр", 2.0408163265306123},
};

inline constexpr Unit kVolume[] = {
    {41, "Кубический метр", 1.0},
    {42, "Литр", 1000.0},
    {43, "Галлон империал", 220.07042253521126},
    {44, "Галлон США", 264.55026455026456},
    {45, "Кварта", 880.2816901408451},
    {46, "Пинта", 1761.0},
    {47, "Бушель", 27.5},
    {48, "Баррель", 6.289308176100629},
};

inline constexpr Unit kSpeed[] = {
    {61, "Км/ч", 1.0},
    {62, "М/с", 0.2777777777777778},
    {63, "Узлы", 0.5399568034557235},
    {64, "Мили/ч", 0.6213688756330196},
};

inline constexpr Unit kArea[] = {
    {81, "Квадратный метр", 1.0},
    {82, "Гектар", 0.0001},
    {83, "Ар (сотка)", 0.01},
    {84, "Акр", 0.00024709661477637757},
};

// Temperature is affine: its conversions are formulas (temperature.cpp), not factors.
inline constexpr Unit kTemperature[] = {
    {101, "Цельсий", 0.0},
    {102, "Кельвин", 0.0},
    {103, "Фаренгейт", 0.0},
    {104, "Реомюр", 0.0},
};

inline constexpr Unit kAngle[] = {
    {121, "Градус", 1.0},
    {122, "Минута", 60.0},
    {123, "Секунда", 3600.0},
    {124, "Радиан", 0.017453292519943295},
    {125, "Град", 1.1111111111111112},
};

// The sizes of these units in joules; the older table held their reciprocals.
inline constexpr Unit kEnergy[] = {
    {141, "Джоуль", 1.0},
    {142, "Каллория", 1.0 / 4.1868},                // international calorie
    {143, "Ватт*час", 1.0 / 3600.0},                // 3600 J
    {144, "Килограмм (сила)-метр", 1.0 / 9.80665},  // standard gravity
};

// The sizes of these units in watts; the older table held their reciprocals.
inline constexpr Unit kPower[] = {
    {161, "Ватт", 1.0},
    {162, "Киловатт", 0.001},
    {163, "Лошадиная сила", 1.0 / 735.499},
    {164, "Лошадиная сила англ.", 1.0 / 745.7},
    {165, "Каллория в секунду", 1.0 / 4.1868},
    {166, "Килокаллория в час", 1.0 / 1.163},
    {167, "Килограмм (сила)*метр        в секунду", 1.0 / 9.80665},
    {168, "Эрг в секунду", 1e7},  // 1 erg/s is 1e-7 W
};

inline constexpr Unit kPressure[] = {
    {181, "Па (Ньютон * кв. метр)", 1.0},
    {182, "Бар", 0.00001},
    {183, "Килограмм (сила) *            кв. метр", 0.101972},
    {184, "Килограмм (сила) *                 кв. см.", 0.0000101972},
    {185, "Атмосфера нормальная", 9.869e-6},
    {186, "Мм. рт. ст.", 0.0075006},
    {187, "Мм. вод. ст.", 0.101972},
    {188, "МПа", 1e-6},
};

inline constexpr std::array kCategories = {
    CategoryInfo{Category::Length, "Длинна", kLength, true},
    CategoryInfo{Category::Mass, "Масса", kMass, true},
    CategoryInfo{Category::Volume, "Объем", kVolume, true},
    CategoryInfo{Category::Speed, "Скорость", kSpeed, true},
    CategoryInfo{Category::Area, "Площадь", kArea, true},
    CategoryInfo{Category::Temperature, "Температура", kTemperature, false},
    CategoryInfo{Category::Angle, "Угол", kAngle, true},
    CategoryInfo{Category::Energy, "Энергия", kEnergy, true},
    CategoryInfo{Category::Power, "Мощность", kPower, true},
    CategoryInfo{Category::Pressure, "Давление", kPressure, true},
};

}  // namespace catalogue

// All ten categories in tab order: Length, Mass, Volume, Speed, Area, Temperature, Angle,
// Energy, Power, Pressure.
constexpr std::span<const CategoryInfo> Categories() noexcept {
    return catalogue::kCategories;
}

// The category's entry in Categories().
constexpr const CategoryInfo& CategoryInfoOf(Category category) noexcept {
    return catalogue::kCategories[static_cast<std::size_t>(category)];
}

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
