#include "kvarilan/numbertext.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "leadingdigits.h"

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

// Reads "d.ddd...e+XX" as written by std::to_chars in scientific format.
detail::LeadingDigits ReadScientific(const char* begin, const char* end, int* significant) {
    detail::LeadingDigits result{{'0', '0', '0', '0', '0'}, 0};
    int count = 0;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (count < 5)
            result.digits[static_cast<std::size_t>(count)] = *p;
        ++count;
    }
    int exponent = 0;
    if (p != end)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    result.exponent = exponent + 1;
    *significant = count;
    return result;
}

}  // namespace

namespace detail {

LeadingDigits LeadingDigitsReference(double v) {
    std::array<char, 32> buffer;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                         std::chars_format::scientific, 17);
    int significant = 0;
    return ReadScientific(buffer.data(), end, &significant);
}

LeadingDigits LeadingDigitsFast(double v) {
    // Scale v by a power of ten into [1e4, 1e5) in extended precision: 10^k is exact there for
    // |k| <= 27 and the one rounding of the product errs by under 4e-15. The integer part is
    // then the first five digits, unless the fraction lies so close to 1 that the 18-digit
    // expansion might carry into them; that rare case, and values outside 1e-20..1e22, take the
    // exact reference path. A fraction close to 0 needs no care: a true value just below the
    // integer is within the 18th digit's rounding, which carries up to that integer.
    constexpr int kLowest = -20;
    constexpr int kHighest = 22;
    static constexpr auto kPowers = [] {
        std::array<long double, 28> powers{};
        long double p = 1.0L;
        for (long double& power : powers) {
            power = p;
            p *= 10.0L;
        }
        return powers;
    }();
    if (v < DBL_MIN)
        return LeadingDigitsReference(v);
    const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(v) >> 52) - 1023;
    int exponent = ((binaryExponent * 78913) >> 18) + 1;  // floor(b log10 2) + 1, or one less
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (exponent < kLowest || exponent > kHighest)
            break;
        const int scale = 5 - exponent;
        const auto wide = static_cast<long double>(v);
        const long double y = scale >= 0 ? wide * kPowers[static_cast<std::size_t>(scale)]
                                         : wide / kPowers[static_cast<std::size_t>(-scale)];
        if (y < 10000.0L) {
            --exponent;
            continue;
        }
        if (y >= 100000.0L) {
            ++exponent;
            continue;
        }
        auto whole = static_cast<std::uint32_t>(y);
        if (y - static_cast<long double>(whole) > 1.0L - 1e-13L)
            break;
        LeadingDigits result{{}, exponent};
        for (std::size_t k = 5; k-- > 0; whole /= 10)
            result.digits[k] = static_cast<char>('0' + whole % 10);
        return result;
    }
    return LeadingDigitsReference(v);
}

}  // namespace detail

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

std::string FormatResult(double v) {
    if (v == 0.0)
        return "0";  // never "-0"
    detail::LeadingDigits lead = detail::LeadingDigitsFast(std::fabs(v));
    auto& d = lead.digits;
    // Round half-up at the fourth digit, looking at the fifth only.
    if (d[4] >= '5') {
        int k = 3;
        while (k >= 0 && d[static_cast<std::size_t>(k)] == '9')
            d[static_cast<std::size_t>(k--)] = '0';
        if (k >= 0) {
            ++d[static_cast<std::size_t>(k)];
        } else {
            d = {'1', '0', '0', '0', '0'};
            ++lead.exponent;
        }
    }
    int count = 4;
    while (count > 1 && d[static_cast<std::size_t>(count - 1)] == '0')
        --count;
    const std::string_view digits(d.data(), static_cast<std::size_t>(count));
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
