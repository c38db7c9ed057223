// Number text: how field text becomes a number and a number becomes field text.
//
// Both directions use one program-wide decimal separator, a single Unicode character
// ("." until start-up reads the user's locale). Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvarilan {

// The decimal separator used by ParseNumber and FormatResult. Default U+002E ".".
char32_t DecimalSeparator() noexcept;

// Sets the decimal separator. Throws std::invalid_argument, leaving it unchanged, for a value
// that is not a Unicode scalar value (a surrogate, or beyond U+10FFFF) or is U+0000.
void SetDecimalSeparator(char32_t separator);

// Reads the whole text of a field. With "," as separator:
//   "  12,5  " -> 12.5     "+7" -> 7      "-0" -> -0.0     "," -> 0     ",5" -> 0.5
//   "1e3", "1E+3" -> 1000  "5e" -> 5      "1E-500" -> 0    "1E-400" -> 0
//   failures: "", "-", "E5", "1.5", "5 5", "\t12", "1E400", "1E5000", "1E-5000",
//             digits of other scripts
// Only U+0020 spaces are skipped, and only before and after the number. The exponent is read
// digit by digit and reading stops as soon as its value reaches 500 (so "1E5000" leaves a "0"
// over and fails). The value is the correctly rounded double of the decimal number; a value
// beyond the largest finite double fails, a value below the smallest one becomes 0 or the
// nearest tiny double. Never throws.
std::optional<double> ParseNumber(std::string_view text) noexcept;

// The text of a result: four significant digits, rounded half-up on the decimal digits of the
// value's 18-significant-digit expansion; fixed notation for 0.0001 <= |v| < 9999.5, else
// scientific with a signed exponent of at least four digits. With "," as separator:
//   1 -> "1"   3.28084 -> "3,281"   0.0005399568 -> "0,00054"   273.15 -> "273,1"
//   12.125 -> "12,13"   9999 -> "9999"   9999.5 -> "1E0004"   12345.678 -> "1,235E0004"
//   0.00001 -> "1E-0005"   -0.5 -> "-0,5"   -0.0 -> "0"   4.9406564584124654e-324 -> "4,941E-0324"
// v must be finite (callers stop at an overflow before formatting).
std::string FormatResult(double v);

}  // namespace kvarilan
