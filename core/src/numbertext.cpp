#include "kvarilan/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace kvarilan {
namespace {

// The separator as UTF-8, so that parsing compares bytes.
struct Separator {
    char32_t code = U'.';
    std::array<char, 4> utf8{'.'};
    std::size_t size = 1;

    std::string_view text() const { return {utf8.data(), size}; }
};

Separator g_separator;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

char32_t DecimalSeparator() noexcept {
    return g_separator.code;
}

void SetDecimalSeparator(char32_t separator) {
    Separator s;
    s.code = separator;
    const auto c = static_cast<std::uint32_t>(separator);
    auto byte = [](std::uint32_t b) { return static_cast<char>(static_cast<unsigned char>(b)); };
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        throw std::invalid_argument("decimal separator is not a Unicode character");
    } else if (c < 0x80) {
        s.utf8 = {byte(c)};
        s.size = 1;
    } else if (c < 0x800) {
        s.utf8 = {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
        s.size = 2;
    } else if (c < 0x10000) {
        s.utf8 = {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
        s.size = 3;
    } else {
        s.utf8 = {byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)),
                  byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
        s.size = 4;
    }
    g_separator = s;
}

std::optional<double> ParseNumber(std::string_view text) noexcept {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t integerBegin = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view integer = text.substr(integerBegin, i - integerBegin);
    std::string_view fraction;
    bool separator = false;
    if (text.substr(i).starts_with(g_separator.text())) {
        separator = true;
        i += g_separator.size;
        const std::size_t fractionBegin = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fraction = text.substr(fractionBegin, i - fractionBegin);
    }
    if (integer.empty() && !separator)
        return std::nullopt;
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // Reading stops once the exponent reaches 500: "1E5000" leaves a "0" over and fails.
        while (i < n && IsDigit(text[i]) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;

    // value = digits x 10^scale. A double's rounding is decided within its first 768
    // significant digits, so longer input keeps 770 and a sticky 1 for any nonzero rest.
    constexpr std::size_t kKeptDigits = 770;
    std::array<char, kKeptDigits + 32> buffer;
    std::size_t length = 0;
    std::int64_t scale = exponent;
    bool sticky = false;
    auto take = [&](std::string_view run, bool isFraction) {
        for (const char c : run) {
            if (length == 0 && c == '0') {
                scale -= isFraction ? 1 : 0;
            } else if (length < kKeptDigits) {
                buffer[length++] = c;
                scale -= isFraction ? 1 : 0;
            } else {
                sticky = sticky || c != '0';
                scale += isFraction ? 0 : 1;
            }
        }
    };
    take(integer, false);
    take(fraction, true);
    if (length == 0)
        return negative ? -0.0 : 0.0;
    if (sticky) {
        buffer[length++] = '1';
        --scale;
    }
    const auto digitCount = static_cast<std::int64_t>(length);
    buffer[length++] = 'e';
    char* const end =
        std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), scale).ptr;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range fails; below it is zero.
        if (scale + digitCount > 0)
            return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Formatting: the first five of the value's 18 significant digits, rounded to four, laid out.
namespace {

// |v| = 0.d1d2d3... x 10^exponent
struct LeadingDigits {
    std::array<char, 5> digits;
    int exponent;
};

// From the 18-significant-digit expansion rounded to nearest, which std::to_chars writes as
// "d.ddddddddddddddddde+XX" (or e-XXX): the digits and the exponent sit at fixed places.
LeadingDigits LeadingDigitsOf(double magnitude) noexcept {
    std::array<char, 32> text;
    const char* const end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                          std::chars_format::scientific, 17)
                                .ptr;
    constexpr std::size_t kExponentSign = 20;
    int exponent = 0;
    for (const char* p = text.data() + kExponentSign + 1; p != end; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (text[kExponentSign] == '-')
        exponent = -exponent;
    return {{text[0], text[2], text[3], text[4], text[5]}, exponent + 1};
}

// Half-up at the fourth digit, looking at the fifth only; "9999|5" carries to "1" one power up.
void RoundToFourDigits(LeadingDigits& lead) {
    auto& d = lead.digits;
    if (d[4] < '5')
        return;
    std::size_t k = 4;
    while (k > 0 && d[k - 1] == '9')
        d[--k] = '0';
    if (k > 0) {
        ++d[k - 1];
    } else {
        d[0] = '1';
        ++lead.exponent;
    }
}

}  // namespace

std::string FormatResult(double v) {
    if (v == 0.0)
        return "0";  // never "-0"
    LeadingDigits lead = LeadingDigitsOf(std::fabs(v));
    RoundToFourDigits(lead);
    std::size_t count = 4;
    while (count > 1 && lead.digits[count - 1] == '0')
        --count;
    const std::string_view digits(lead.digits.data(), count);
    const std::string_view separator = g_separator.text();
    const int e = lead.exponent;

    // Built in place and copied once: the longest text is "-d,dddE-dddd" with a four-byte
    // separator, 15 bytes, which std::string holds without allocating.
    std::array<char, 24> buffer;
    char* out = buffer.data();
    auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    if (v < 0)
        *out++ = '-';
    if (e >= 1 && e <= 4) {
        const auto whole = static_cast<std::size_t>(e);
        if (digits.size() <= whole) {
            put(digits);
            out = std::fill_n(out, whole - digits.size(), '0');
        } else {
            put(digits.substr(0, whole));
            put(separator);
            put(digits.substr(whole));
        }
    } else if (e <= 0 && e >= -3) {
        *out++ = '0';
        put(separator);
        out = std::fill_n(out, -e, '0');
        put(digits);
    } else {
        *out++ = digits[0];
        if (digits.size() > 1) {
            put(separator);
            put(digits.substr(1));
        }
        *out++ = 'E';
        const int shown = e - 1;
        if (shown < 0)
            *out++ = '-';
        // At most four digits: doubles span 1e-324 to 1e308.
        const int magnitude = shown < 0 ? -shown : shown;
        *out++ = static_cast<char>('0' + magnitude / 1000);
        *out++ = static_cast<char>('0' + magnitude / 100 % 10);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return std::string(buffer.data(), out);
}

}  // namespace kvarilan
