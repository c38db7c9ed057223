// The conversions' arithmetic type: 64-bit-mantissa extended precision, rounded to double once
// per result. Its digits are the program's reference; a plain double evaluation changes the
// fourth digit of ordinary results (0 Kelvin -> Celsius, for one).
#pragma once

#include <cfloat>
#include <cmath>

#include "kvarilan/overflow.h"

namespace kvarilan {

static_assert(LDBL_MANT_DIG == 64,
              "conversions must run in 64-bit-mantissa extended precision (x87 long double); "
              "another long double shows other digits than the program's reference");

using Extended = long double;

// Rounds to double; a result beyond the double range is the conversion's overflow.
inline double RoundToDouble(Extended value) {
    const auto rounded = static_cast<double>(value);
    if (!std::isfinite(rounded))
        throw OverflowError();
    return rounded;
}

}  // namespace kvarilan
