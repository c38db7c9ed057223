// The decimal separators both fuzzers try, picked by two bits of the input.
#pragma once

#include <array>
#include <string_view>

namespace kvarilan::fuzz {

struct SeparatorChoice {
    char32_t code;
    std::string_view utf8;
};

// The ASCII ones people use, and two outside ASCII whose first UTF-8 byte starts other letters.
inline constexpr std::array<SeparatorChoice, 4> kSeparators = {{
    {U',', ","},
    {U'.', "."},
    {U'\u066B', "\xD9\xAB"},      // ARABIC DECIMAL SEPARATOR
    {U'\u2396', "\xE2\x8E\x96"},  // DECIMAL SEPARATOR KEY SYMBOL
}};

}  // namespace kvarilan::fuzz
