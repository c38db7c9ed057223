// Feeds doubles to FormatResult and checks each text against one built from the double's exact
// decimal expansion (big-integer arithmetic), and that the text parses back.
//
// Input: eight bytes, then an optional control byte. Control bits 0-1 pick the separator. Bit 2
// reads the eight bytes not as the double's bits but as a five-digit decimal near a tie (see
// NearFiveDigitTie).
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvarilan/numbertext.h"
#include "separators.h"

namespace {

using kvarilan::fuzz::kSeparators;
using kvarilan::fuzz::SeparatorChoice;

// A non-negative integer in base 10^9 limbs, least significant first.
class BigInteger {
  public:
    explicit BigInteger(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by base^count, in steps whose product with a limb fits 64 bits.
    void MultiplyByPower(std::uint32_t base, int count) {
        std::uint32_t step = 1;
        int stepCount = 0;
        while (stepCount < count) {
            if (static_cast<std::uint64_t>(step) * base >= kBase) {
                MultiplyBy(step);
                step = 1;
            }
            step *= base;
            ++stepCount;
        }
        MultiplyBy(step);
    }

    std::string Decimal() const {
        std::string text = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            char part[16];
            std::snprintf(part, sizeof part, "%09u", static_cast<unsigned>(limbs_[i]));
            text += part;
        }
        return text;
    }

  private:
    static constexpr std::uint64_t kBase = 1000000000;

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::vector<std::uint32_t> limbs_;
};

// |v| = 0.digits x 10^exponent, the first digit nonzero.
struct Decimal {
    std::string digits;
    int exponent;
};

// Exact: a finite double is m x 2^e, and m x 2^-k = m x 5^k / 10^k.
Decimal ExactDecimal(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        binaryExponent = biased - 1075;
    }
    BigInteger n(mantissa);
    int decimalShift = 0;
    if (binaryExponent >= 0) {
        n.MultiplyByPower(2, binaryExponent);
    } else {
        n.MultiplyByPower(5, -binaryExponent);
        decimalShift = binaryExponent;
    }
    std::string digits = n.Decimal();
    const int exponent = static_cast<int>(digits.size()) + decimalShift;
    return {std::move(digits), exponent};
}

// Rounds to `count` significant digits, ties either to even or away from zero.
Decimal RoundTo(const Decimal& exact, std::size_t count, bool tiesToEven) {
    if (exact.digits.size() <= count)
        return exact;
    std::string kept = exact.digits.substr(0, count);
    const char next = exact.digits[count];
    const bool restNonzero = exact.digits.find_first_not_of('0', count + 1) != std::string::npos;
    const bool lastOdd = (kept.back() - '0') % 2 == 1;
    bool up = next > '5';
    if (next == '5')
        up = restNonzero || !tiesToEven || lastOdd;
    int exponent = exact.exponent;
    if (up) {
        std::size_t k = count;
        while (k > 0 && kept[k - 1] == '9')
            kept[--k] = '0';
        if (k > 0) {
            ++kept[k - 1];
        } else {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        }
    }
    return {kept, exponent};
}

// What FormatResult must show: digits without trailing zeros and the exponent, after rounding
// half-up at the fifth significant digit of the 18-digit expansion.
struct Shown {
    int fourDigits;  // 1000..9999
    std::string digits;
    int exponent;
};

Shown ShownDigits(double magnitude) {
    const Decimal exact = ExactDecimal(magnitude);
    // A tie at the 19th digit needs the 19 digits to end in 5 with an 18th digit that half-even
    // keeps and half-up raises: an even one, which does not carry. So only the 18th digit may
    // differ, never the first five; checked rather than assumed.
    const Decimal even = RoundTo(exact, 18, true);
    const Decimal up = RoundTo(exact, 18, false);
    if (even.exponent != up.exponent || even.digits.substr(0, 5) != up.digits.substr(0, 5)) {
        std::fprintf(stderr, "fuzz_format: oracle error: tie rules differ in five digits for %a\n",
                     magnitude);
        std::abort();
    }
    std::string eighteen = even.digits;
    eighteen.resize(18, '0');
    int four = std::stoi(eighteen.substr(0, 4));
    int exponent = even.exponent;
    if (eighteen[4] >= '5')
        ++four;
    if (four == 10000) {
        four = 1000;
        ++exponent;
    }
    std::string digits = std::to_string(four);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {four, digits, exponent};
}

std::string ExpectedText(double v, const Shown& shown, std::string_view separator) {
    const std::string& d = shown.digits;
    const int e = shown.exponent;
    std::string text = std::signbit(v) ? "-" : "";
    if (e >= 1 && e <= 4) {
        const auto whole = static_cast<std::size_t>(e);
        std::string integer = d.substr(0, std::min(whole, d.size()));
        integer.resize(whole, '0');
        text += integer;
        if (d.size() > whole)
            text.append(separator).append(d, whole);
    } else if (e <= 0 && e >= -3) {
        text.append("0").append(separator).append(static_cast<std::size_t>(-e), '0').append(d);
    } else {
        text += d[0];
        if (d.size() > 1)
            text.append(separator).append(d, 1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%s%04d", e - 1 < 0 ? "-" : "", std::abs(e - 1));
        text += exponent;
    }
    return text;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

double ReadC(const std::string& ascii) {
    return strtod_l(ascii.c_str(), nullptr, CLocale());
}

[[noreturn]] void Fail(double v, const char* what, const std::string& expected,
                       const std::string& got) {
    std::fprintf(stderr,
                 "fuzz_format: MISMATCH (%s) for %.17g (%a)\n  expected: %s\n  got:      %s\n",
                 what, v, v, expected.c_str(), got.c_str());
    std::abort();
}

std::string Describe(std::optional<double> value) {
    if (!value)
        return "failure";
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", *value, *value);
    return text;
}

// The input as a five-digit decimal, its last digit mostly 5, times a power of ten from 1e-128
// to 1e127, moved by a few ulps: FormatResult's half-up rounding is decided there, and the
// doubles whose 18-digit expansion carries into the fifth digit lie there too, which raw bit
// patterns almost never hit.
double NearFiveDigitTie(const std::uint8_t* data) {
    std::uint16_t four = 0;
    std::memcpy(&four, data, sizeof four);
    const int fifth = data[2] < 128 ? 5 : data[2] % 10;
    const int digits = (1000 + four % 9000) * 10 + fifth;
    const int power = static_cast<std::int8_t>(data[3]);
    const int steps = static_cast<std::int8_t>(data[4]) % 5;
    double v = ReadC(std::to_string(digits) + "e" + std::to_string(power));
    for (int i = 0; i < std::abs(steps); ++i)
        v = std::nextafter(v, steps < 0 ? 0.0 : HUGE_VAL);
    return (data[5] & 1u) != 0 ? -v : v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    const std::uint8_t control = size > 8 ? data[8] : 0;
    const SeparatorChoice& separator = kSeparators[control & 3u];
    double v = 0;
    if ((control & 4u) != 0)
        v = NearFiveDigitTie(data);
    else
        std::memcpy(&v, data, sizeof v);
    if (!std::isfinite(v))
        return 0;

    kvarilan::SetDecimalSeparator(separator.code);
    const std::string text = kvarilan::FormatResult(v);
    if (v == 0) {
        // Either zero, never "-0"; it reads back as +0.
        const std::optional<double> back = kvarilan::ParseNumber(text);
        if (text != "0" || !back || std::bit_cast<std::uint64_t>(*back) != 0)
            Fail(v, "zero", "0", text);
        return 0;
    }
    const Shown shown = ShownDigits(std::fabs(v));
    const std::string expected = ExpectedText(v, shown, separator.utf8);
    if (text != expected)
        Fail(v, "text", expected, text);

    // The shown four digits read back as their own correctly rounded double; only a text
    // beyond the largest double ("1,798E0308", shown for |v| >= 1.7975e308) fails to.
    const std::optional<double> back = kvarilan::ParseNumber(text);
    std::optional<double> backExpected;
    {
        const double magnitude =
            ReadC(std::to_string(shown.fourDigits) + "e" + std::to_string(shown.exponent - 4));
        if (!std::isinf(magnitude))
            backExpected = std::signbit(v) ? -magnitude : magnitude;
    }
    if (back.has_value() != backExpected.has_value() ||
        (back &&
         std::bit_cast<std::uint64_t>(*back) != std::bit_cast<std::uint64_t>(*backExpected)))
        Fail(v, "parse-back", Describe(backExpected), Describe(back));
    // And the oracle's digits stay within half a unit of the fourth digit of v, plus the spacing
    // of subnormals: a check on the oracle itself.
    if (back && !(std::fabs(*back - v) <= 5.0001e-4 * std::fabs(v) + 0x1p-1074))
        Fail(v, "parse-back distance", Describe(v), Describe(back));
    return 0;
}
