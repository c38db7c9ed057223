// The one conversion a field's change asks for: what the window calls with the edited field's
// code and the parsed value.
#pragma once

#include "kvarilan/fieldsink.h"
#include "kvarilan/unitcode.h"

namespace kvarilan {

// Writes x, a value in unit `source`, into every other unit of its category: through
// ConvertTemperature for the temperature units (101-104), ConvertLinear for all others, with
// their order, digits and overflow. With ",": source 1 (metre), x = 1 writes (2, "3,281"), ...
// (15, "1E0010"); source 102 (kelvin), x = 0 writes (101, "-273,1"), (103, "-459,7"),
// (104, "-218,5"). Throws OverflowError as they do; std::invalid_argument, writing nothing, for a
// code no unit has.
void Convert(UnitCode source, double x, FieldSink setFieldText);

}  // namespace kvarilan
