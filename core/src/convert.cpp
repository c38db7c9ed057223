/*
 * Routes a value to linear or temperature conversion by its source unit's category, handing the
 * sink on.
 */
#include "kvarilan/convert.h"

#include "kvarilan/catalogue.h"
#include "kvarilan/temperature.h"

namespace kvarilan {

void Convert(UnitCode source, double x, FieldSink setFieldText) {
    const CategoryInfo& info = CategoryInfoOf(CategoryOf(source));
    // Temperature scales can differ by an offset, which factors alone cannot express.
    if (info.proportional)
        ConvertLinear(info.category, source, x, setFieldText);
    else
        ConvertTemperature(source, x, setFieldText);
}

}  // namespace kvarilan
