#include "kvarilan/numbertext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "extended.h"

namespace kvarilan {
namespace {

// One character as UTF-8.
struct Utf8Char {
    std::array<char, 4> bytes{};
    std::size_t size = 0;

    std::string_view text() const { return {bytes.data(), size}; }
};

// c must be a Unicode scalar value: not a surrogate, at most U+10FFFF.
constexpr Utf8Char EncodeUtf8(char32_t c) {
    auto byte = [](std::uint32_t b) { return static_cast<char>(static_cast<unsigned char>(b)); };
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80)
        return {{byte(u)}, 1};
    if (u < 0x800)
        return {{byte(0xC0 | (u >> 6)), byte(0x80 | (u & 0x3F))}, 2};
    if (u < 0x10000)
        return {{byte(0xE0 | (u >> 12)), byte(0x80 | ((u >> 6) & 0x3F)), byte(0x80 | (u & 0x3F))},
                3};
    return {{byte(0xF0 | (u >> 18)), byte(0x80 | ((u >> 12) & 0x3F)),
             byte(0x80 | ((u >> 6) & 0x3F)), byte(0x80 | (u & 0x3F))},
            4};
}

// Kept as UTF-8 too, so that parsing compares bytes.
struct Separator {
    char32_t code = U'.';
    Utf8Char utf8 = EncodeUtf8(U'.');
};

Separator g_separator;

}  // namespace

char32_t DecimalSeparator() noexcept {
    return g_separator.code;
}

void SetDecimalSeparator(char32_t separator) {
    const auto c = static_cast<std::uint32_t>(separator);
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        throw std::invalid_argument("decimal separator is not a Unicode character");
    g_separator = {separator, EncodeUtf8(separator)};
}

// Parsing: first the grammar is scanned into its decimal parts, then they become a double.
namespace {

// A well-formed number text: sign, integer.fraction x 10^exponent.
struct DecimalParts {
    bool negative = false;
    std::string_view integer;   // ASCII digits, possibly empty
    std::string_view fraction;  // ASCII digits after the separator, possibly empty
    int exponent = 0;           // as read, so below 5000 in magnitude
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the whole text, or returns nothing if it is not a number text.
std::optional<DecimalParts> ScanNumber(std::string_view text, std::string_view separator) noexcept {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto digitRun = [&] {
        const std::size_t begin = i;
        while (i < n && IsDigit(text[i]))
            ++i;
        return text.substr(begin, i - begin);
    };
    auto sign = [&] {
        const bool minus = i < n && text[i] == '-';
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        return minus;
    };

    DecimalParts parts;
    while (i < n && text[i] == ' ')
        ++i;
    parts.negative = sign();
    parts.integer = digitRun();
    const bool hasSeparator = text.substr(i).starts_with(separator);
    if (hasSeparator) {
        i += separator.size();
        parts.fraction = digitRun();
    }
    if (parts.integer.empty() && !hasSeparator)
        return std::nullopt;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool exponentNegative = sign();
        // Reading stops once the exponent reaches 500: "1E5000" leaves a "0" over and fails.
        while (i < n && IsDigit(text[i]) && parts.exponent < 500)
            parts.exponent = parts.exponent * 10 + (text[i++] - '0');
        if (exponentNegative)
            parts.exponent = -parts.exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return parts;
}

// The correctly rounded double, or nothing beyond the double range. Correctly rounded rather
// than accumulated in extended precision like the conversions: the two differ at most in the
// last bit, and a typed number has one nearest double that needs no wide type to find.
std::optional<double> ToDouble(const DecimalParts& parts) noexcept {
    // Rewritten as "digits e scale" for std::from_chars, without leading zeros. A double's
    // rounding is decided within its first 768 significant digits, so longer input keeps 770
    // and a sticky 1 for any nonzero rest.
    constexpr std::size_t kKeptDigits = 770;
    std::array<char, kKeptDigits + 32> buffer;
    std::size_t kept = 0;
    std::int64_t dropped = 0;
    bool droppedNonzero = false;
    auto keep = [&](std::string_view run) {
        for (const char c : run) {
            if (kept == 0 && c == '0')
                continue;
            if (kept < kKeptDigits) {
                buffer[kept++] = c;
            } else {
                ++dropped;
                droppedNonzero = droppedNonzero || c != '0';
            }
        }
    };
    keep(parts.integer);
    keep(parts.fraction);
    const bool negative = parts.negative;
    if (kept == 0)
        return negative ? -0.0 : 0.0;
    // value = kept digits x 10^scale
    std::int64_t scale =
        parts.exponent - static_cast<std::int64_t>(parts.fraction.size()) + dropped;
    if (droppedNonzero) {
        buffer[kept++] = '1';
        --scale;
    }
    // Digits before the decimal point: with none, |value| < 1.
    const std::int64_t wholeDigits = scale + static_cast<std::int64_t>(kept);
    std::size_t length = kept;
    buffer[length++] = 'e';
    char* const end =
        std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), scale).ptr;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range and at least 1 is too large, which fails; below 1, too small: zero.
        if (wholeDigits > 0)
            return std::nullopt;
        value = 0.0;
    } else if (ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) noexcept {
    const std::optional<DecimalParts> parts = ScanNumber(text, g_separator.utf8.text());
    if (!parts)
        return std::nullopt;
    return ToDouble(*parts);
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
LeadingDigits ExpansionDigits(double magnitude) noexcept {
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

// 10^0 to 10^27, exact in 64 bits: 10^k is 5^k x 2^k and 5^27 < 2^64.
constexpr auto kPowersOfTen = [] {
    std::array<Extended, 28> powers{};
    Extended power(1.0);
    for (Extended& p : powers) {
        p = power;
        power = power * Extended(10.0);
    }
    return powers;
}();

// The same digits, mostly without the expansion, which costs most of a result's time: y =
// |v| x 10^(5 - E) rounded once to 64 bits lies within 6e-15 of the true value, which is in
// [1e4, 1e5). Its integer part is then the five leading digits, unless its fraction is within
// 1e-13 of 1, where the expansion may carry into them; those, and E beyond the exact powers, are
// left to the expansion. A true value just below the integer y reaches carries up to it in the
// expansion too, so a fraction near 0 needs no care.
// A shortcut for typing: what it saves, and the tests that guard it, in docs/performance.md.
LeadingDigits LeadingDigitsOf(double magnitude) noexcept {
    constexpr int kPowers = static_cast<int>(kPowersOfTen.size());
    constexpr std::uint64_t kCarryZone = 1844675;  // 1e-13 x 2^64
    const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    // 10^(E - 1) <= |v| < 10^E for this E or the next: 78913 / 2^18 is just below log10(2).
    int exponent = ((binary * 78913) >> 18) + 1;
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int scale = 5 - exponent;
        if (scale <= -kPowers || scale >= kPowers)
            break;
        const Extended y =
            scale >= 0 ? Extended(magnitude) * kPowersOfTen[static_cast<std::size_t>(scale)]
                       : Extended(magnitude) / kPowersOfTen[static_cast<std::size_t>(-scale)];
        const Extended::Fields f = y.ToFields();
        const int fractionBits = 16383 + 63 - f.biasedExponent;  // 47 to 50 in [1e4, 1e5)
        if (fractionBits < 47)
            continue;  // y >= 2^17: E is the next one
        if (fractionBits > 50)
            break;
        auto whole = static_cast<std::uint32_t>(f.significand >> fractionBits);
        if (whole >= 100000)
            continue;
        if (whole < 10000 || ~(f.significand << (64 - fractionBits)) < kCarryZone)
            break;
        LeadingDigits lead{{}, exponent};
        for (std::size_t k = 5; k-- > 0; whole /= 10)
            lead.digits[k] = static_cast<char>('0' + whole % 10);
        return lead;
    }
    return ExpansionDigits(magnitude);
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
    const std::string_view separator = g_separator.utf8.text();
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
