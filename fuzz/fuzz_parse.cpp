// Feeds arbitrary bytes to ParseNumber as field text and checks every outcome against a reading
// that shares no code with the parser: a table-driven recogniser of the grammar, and glibc's
// correctly rounded strtod (in the "C" locale) for the value of an accepted text.
//
// Input: a control byte, then the text. Control bits 0-1 pick the separator; bit 2 turns on run
// expansion, where the bytes 0xFF n c stand for (n + 1) * 8 copies of c, so that inputs within
// -max_len reach mantissas longer than the parser's 770 kept digits.
#include <locale.h>

#include <array>
#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "kvarilan/numbertext.h"
#include "separators.h"

namespace {

using kvarilan::fuzz::kSeparators;
using kvarilan::fuzz::SeparatorChoice;

constexpr std::size_t kMaxExpanded = 8192;

std::string Expand(std::string_view input) {
    std::string text;
    for (std::size_t i = 0; i < input.size() && text.size() < kMaxExpanded; ++i) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (byte == 0xFF && i + 2 < input.size()) {
            const std::size_t count = (static_cast<unsigned char>(input[i + 1]) + 1u) * 8u;
            text.append(count, input[i + 2]);
            i += 2;
        } else {
            text.push_back(input[i]);
        }
    }
    return text;
}

// The grammar as a state machine over tokens: a different shape from the parser's sequential
// reading, so that a slip in one is not copied into the other.
enum State : std::uint8_t {
    kLead,       // leading spaces
    kSigned,     // after + or -
    kInteger,    // integer digits
    kFraction,   // after the separator, fraction digits
    kExpMark,    // after E or e
    kExpSign,    // after the exponent's sign
    kExpDigits,  // exponent digits
    kTrail,      // trailing spaces
    kReject,
};
enum Token : std::uint8_t { kSpace, kSign, kDigit, kExp, kSep, kOther, kTokenCount };

// clang-format off
constexpr State kNext[kReject][kTokenCount] = {
    //               space    sign      digit       exp       sep        other
    /* Lead      */ {kLead,   kSigned,  kInteger,   kReject,  kFraction, kReject},
    /* Signed    */ {kReject, kReject,  kInteger,   kReject,  kFraction, kReject},
    /* Integer   */ {kTrail,  kReject,  kInteger,   kExpMark, kFraction, kReject},
    /* Fraction  */ {kTrail,  kReject,  kFraction,  kExpMark, kReject,   kReject},
    /* ExpMark   */ {kTrail,  kExpSign, kExpDigits, kReject,  kReject,   kReject},
    /* ExpSign   */ {kTrail,  kReject,  kExpDigits, kReject,  kReject,   kReject},
    /* ExpDigits */ {kTrail,  kReject,  kExpDigits, kReject,  kReject,   kReject},
    /* Trail     */ {kTrail,  kReject,  kReject,    kReject,  kReject,   kReject},
};
// clang-format on

struct Reading {
    bool accepted = false;
    bool negative = false;
    std::string integer;
    std::string fraction;
    bool exponentNegative = false;
    int exponent = 0;  // the digits read before the value reached 500
};

Reading Recognise(std::string_view text, std::string_view separator) {
    Reading r;
    State state = kLead;
    std::size_t i = 0;
    while (i < text.size() && state != kReject) {
        const char c = text[i];
        Token token = kOther;
        std::size_t length = 1;
        if (text.compare(i, separator.size(), separator) == 0) {
            token = kSep;
            length = separator.size();
        } else if (c == ' ') {
            token = kSpace;
        } else if (c == '+' || c == '-') {
            token = kSign;
        } else if (c >= '0' && c <= '9') {
            token = kDigit;
        } else if (c == 'E' || c == 'e') {
            token = kExp;
        }
        const State next = kNext[state][token];
        if (token == kSign && next == kSigned)
            r.negative = c == '-';
        if (token == kSign && next == kExpSign)
            r.exponentNegative = c == '-';
        if (next == kInteger)
            r.integer.push_back(c);
        if (next == kFraction && token == kDigit)
            r.fraction.push_back(c);
        if (next == kExpDigits) {
            // A digit after the exponent has reached 500 is not read, and so is left over.
            if (r.exponent >= 500) {
                state = kReject;
                break;
            }
            r.exponent = r.exponent * 10 + (c - '0');
        }
        state = next;
        i += length;
    }
    r.accepted = state != kLead && state != kSigned && state != kReject;
    return r;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// nullopt when the correctly rounded value is beyond the largest double.
std::optional<double> ExpectedValue(const Reading& r) {
    const std::string ascii = "0" + r.integer + "." + r.fraction + "e" +
                              (r.exponentNegative ? "-" : "") + std::to_string(r.exponent);
    char* end = nullptr;
    const double magnitude = strtod_l(ascii.c_str(), &end, CLocale());
    if (end != ascii.c_str() + ascii.size()) {
        std::fprintf(stderr, "fuzz_parse: oracle error: strtod stopped early in %s\n",
                     ascii.c_str());
        std::abort();
    }
    // strtod rounds to nearest: an overflow gives infinity, an underflow 0 or a subnormal.
    if (std::isinf(magnitude))
        return std::nullopt;
    return r.negative ? -magnitude : magnitude;
}

void PrintEscaped(std::string_view text) {
    constexpr std::size_t kShown = 400;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    if (text.size() > kShown)
        std::fprintf(stderr, "... (%zu bytes)", text.size());
}

void PrintOutcome(const char* who, std::optional<double> value) {
    if (value)
        std::fprintf(stderr, "  %s: %.17g (%a)\n", who, *value, *value);
    else
        std::fprintf(stderr, "  %s: failure\n", who);
}

[[noreturn]] void Mismatch(std::string_view text, const SeparatorChoice& separator,
                           std::optional<double> expected, std::optional<double> parsed) {
    std::fprintf(stderr, "fuzz_parse: MISMATCH with separator U+%04X for \"",
                 static_cast<unsigned>(separator.code));
    PrintEscaped(text);
    std::fprintf(stderr, "\"\n");
    PrintOutcome("expected", expected);
    PrintOutcome("ParseNumber", parsed);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const SeparatorChoice& separator = kSeparators[data[0] & 3u];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = (data[0] & 4u) != 0 ? Expand(input) : std::string(input);

    kvarilan::SetDecimalSeparator(separator.code);
    const std::optional<double> parsed = kvarilan::ParseNumber(text);

    const Reading reading = Recognise(text, separator.utf8);
    const std::optional<double> expected =
        reading.accepted ? ExpectedValue(reading) : std::optional<double>{};
    if (parsed.has_value() != expected.has_value())
        Mismatch(text, separator, expected, parsed);
    // Bit-exact, so that the sign of zero counts.
    if (parsed && std::bit_cast<std::uint64_t>(*parsed) != std::bit_cast<std::uint64_t>(*expected))
        Mismatch(text, separator, expected, parsed);
    return 0;
}
