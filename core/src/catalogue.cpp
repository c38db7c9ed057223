/*
 * Looks up units in the compile-time category table and converts a typed value within a
 * proportional category. The lookups index by code without searching a category's units, relying
 * on the table checks that run at build time. A conversion goes through extended precision, is
 * rounded to double, formatted and handed to the sink.
 */
#include "kvarilan/catalogue.h"

#include <cmath>
#include <stdexcept>

#include "conversions.h"
#include "kvarilan/numbertext.h"

namespace kvarilan {
namespace {

using catalogue::kCategories;

constexpr bool WellFormed() {
    UnitCode previous = 0;
    for (std::size_t i = 0; i < kCategories.size(); ++i) {
        const CategoryInfo& info = kCategories[i];
        // The lookups call front() and back() on every category, so an empty one must not build.
        if (static_cast<std::size_t>(info.category) != i || info.units.empty())
            return false;
        // Factors count units per one of the first unit, hence its 1.0.
        if (info.proportional && info.units.front().factor != 1.0)
            return false;
        for (std::size_t j = 0; j < info.units.size(); ++j) {
            const Unit& unit = info.units[j];
            // Codes are consecutive within a category and ascend across the tab order, so a
            // code finds its unit by subtraction.
            if (j > 0 && unit.code != info.units[j - 1].code + 1)
                return false;
            if (unit.code <= previous)
                return false;
            // Written negated so that a NaN fails too; a zero factor would become a zero divisor
            // in ConvertLinear.
            if (info.proportional && !(unit.factor > 0.0))
                return false;
            previous = unit.code;
        }
    }
    return true;
}
static_assert(WellFormed(), "unit codes must be unique, consecutive per category, ascending");

}  // namespace

const Unit* FindUnit(UnitCode code) noexcept {
    for (const CategoryInfo& info : kCategories) {
        const UnitCode first = info.units.front().code;
        // With a first code of 101, code 103 gives index 2.
        if (code >= first && code <= info.units.back().code)
            return &info.units[static_cast<std::size_t>(code - first)];
    }
    return nullptr;
}

Category CategoryOf(UnitCode code) {
    for (const CategoryInfo& info : kCategories) {
        if (code >= info.units.front().code && code <= info.units.back().code)
            return info.category;
    }
    throw std::invalid_argument("no unit has code " + std::to_string(code));
}

void ConvertLinear(Category category, UnitCode source, double x, FieldSink setFieldText) {
    const CategoryInfo& info = CategoryInfoOf(category);
    const UnitCode first = info.units.front().code;
    if (!info.proportional || source < first || source > info.units.back().code)
        throw std::invalid_argument("ConvertLinear: unit " + std::to_string(source) +
                                    " is not in a proportional category's table");
    const Extended typed(x);
    const Extended s(info.units[static_cast<std::size_t>(source - first)].factor);
    for (const Unit& unit : info.units) {
        if (unit.code != source) {
            // With x 2, source factor 4 and target factor 1, this gives 0.5. An overflow throws
            // before this unit's write, so only lower codes have new texts.
            const double v = RoundToDouble(LinearResult(typed, Extended(unit.factor), s));
            setFieldText(unit.code, FormatResult(v), v);
        }
    }
}

}  // namespace kvarilan
