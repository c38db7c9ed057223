/*
 * Converts one temperature into the other units from kCelsius to kReaumur, handing each to the
 * caller's callback as text and number.
 */
#include "kvarilan/temperature.h"

#include <stdexcept>
#include <string>

#include "conversions.h"
#include "kvarilan/numbertext.h"

namespace kvarilan {

void ConvertTemperature(UnitCode source, double x, FieldSink setFieldText) {
    // Checked before the loop, so a bad source throws with no field set.
    if (source < kCelsius || source > kReaumur)
        throw std::invalid_argument("ConvertTemperature: " + std::to_string(source) +
                                    " is not a temperature unit");
    for (UnitCode target = kCelsius; target <= kReaumur; ++target) {
        if (target != source) {
            const double v = RoundToDouble(TemperatureResult(source, target, x));
            setFieldText(target, FormatResult(v), v);
        }
    }
}

}  // namespace kvarilan
