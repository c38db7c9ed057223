// The first five significant digits of a double's 18-digit decimal expansion, which is all that
// FormatResult needs. Internal to the core; tests compare the fast path with the reference.
#pragma once

#include <array>

namespace kvarilan::detail {

struct LeadingDigits {
    std::array<char, 5> digits;  // ASCII, padded with '0'
    int exponent;                // |v| = 0.d1d2d3... x 10^exponent
};

// Reference: the 18-significant-digit expansion rounded to nearest. v > 0, finite.
LeadingDigits LeadingDigitsReference(double v);

// Same result, faster: extended-precision scaling for ordinary magnitudes, the reference
// for the rest and for the rare values whose 18-digit rounding may carry into the first five
// digits. v > 0, finite.
LeadingDigits LeadingDigitsFast(double v);

}  // namespace kvarilan::detail
