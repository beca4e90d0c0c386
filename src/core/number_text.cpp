/*
 * Writes numbers as text and parses text into numbers, keeping no state between calls. Both float
 * widths go through one template, which takes the shortest scientific digits from std::to_chars
 * and lays them out again in fixed or scientific notation; only the digit threshold differs. The
 * integer parsers share a reader that checks the syntax and saturates the magnitude, and each then
 * applies the range of its own type. The float parser rewrites its input into the narrower syntax
 * of std::from_chars and settles range errors itself.
 */
#include "core/number_text.h"

#include "core/exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The general format of a shortest round-trip digit string: fixed notation
// while the decimal exponent fits in max(digit count, minimumDigits) and the
// value is at least 0.0001, scientific with a signed two-digit exponent beyond.
template <class F>
std::string format_general(F value, int minimumDigits)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));
    const bool negative = scientific.front() == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so "e+20" is read from after the plus and "e-05"
    // from the minus.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);

    const int digitCount = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // value = 0.digits * 10^scale
    std::string text = negative ? "-" : "";
    // As a float, 1e7 has one digit and scale 8, above the minimum of 7, and becomes "1E+07";
    // 16777216 also has scale 8 but needs eight digits, so it stays fixed. At the low end 0.0001
    // has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes "1E-05".
    if (scale > std::max(digitCount, minimumDigits) || scale < -3) {
        text += digits[0];
        if (digitCount > 1) text += "." + digits.substr(1);
        const int shown = scale - 1;
        text += shown < 0 ? "E-" : "E+";
        const std::string magnitude = std::to_string(shown < 0 ? -shown : shown);
        if (magnitude.size() < 2) text += '0';
        text += magnitude;
    } else if (scale <= 0) {
        // 0.05 has the digit "5" and scale -1, so one zero goes between the point and the digit.
        text += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= digitCount) {
        // 1200 has the digits "12" and scale 4, so two zeros restore its size.
        text += digits + std::string(static_cast<size_t>(scale - digitCount), '0');
    } else {
        text += digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
    }
    return text;
}

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_white(std::string_view text)
{
    while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Sign and digits of an integer; the magnitude saturates, overflow is reported.
struct IntegerText {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
};

// The whole text is checked before any digit is added up, so malformed input raises
// FormatException even when its leading digits would already overflow. White space between sign
// and digits is malformed too.
IntegerText read_integer(std::string_view text)
{
    text = trim_white(text);
    IntegerText result;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) throw FormatException();
    for (char c : text) {
        result.magnitude = result.magnitude * 10 + static_cast<uint64_t>(c - '0');
        // Falling back to 2^32 after each excess keeps the next multiplication by ten well inside
        // 64 bits, however many digits follow, and the value cannot drop below the limit again.
        if (result.magnitude > 0xFFFFFFFFull) {
            result.overflow = true;
            result.magnitude = 0xFFFFFFFFull + 1;
        }
    }
    return result;
}

}  // namespace

namespace number_text {

std::string format_single(float value) { return format_general(value, 7); }
std::string format_double(double value) { return format_general(value, 15); }

float parse_single(std::string_view text)
{
    text = trim_white(text);
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    if (equals_ignoring_case(text, "Infinity") || equals_ignoring_case(text, "+Infinity")) return inf;
    if (equals_ignoring_case(text, "-Infinity")) return -inf;
    if (equals_ignoring_case(text, "NaN") || equals_ignoring_case(text, "+NaN") || equals_ignoring_case(text, "-NaN"))
        return nan;

    // Rebuild a plain "[-]digits[.digits][e[-]digits]" for from_chars, which
    // takes no '+' and no white space.
    std::string plain;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    int digitCount = 0;
    int magnitudeOrder = 0;  // the value is about 0.d * 10^(magnitudeOrder + exponent)
    bool seenNonZero = false;
    bool seenPoint = false;
    for (; i < text.size() && (is_digit(text[i]) || (text[i] == '.' && !seenPoint)); ++i) {
        plain += text[i];
        if (text[i] == '.') {
            seenPoint = true;
            continue;
        }
        ++digitCount;
        seenNonZero = seenNonZero || text[i] != '0';
        // Leading zeros before the point do not count, and those after it count down: "123.4"
        // gives 3, "0.001" gives -2.
        if (!seenPoint && seenNonZero) ++magnitudeOrder;
        if (seenPoint && !seenNonZero) --magnitudeOrder;
    }
    if (digitCount == 0) throw FormatException();
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) negativeExponent = text[j++] == '-';
        if (j == text.size() || !is_digit(text[j])) throw FormatException();
        // The cap keeps a long run of exponent digits from overflowing the 64-bit value.
        for (; j < text.size() && is_digit(text[j]); ++j) exponent = std::min<int64_t>(exponent * 10 + (text[j] - '0'), 100000);
        if (negativeExponent) exponent = -exponent;
        plain += 'e' + std::to_string(exponent);
        i = j;
    }
    if (i != text.size()) throw FormatException();
    if (plain.back() == '.') plain.pop_back();  // "5." reads as 5
    if (plain == "-" || plain.empty()) throw FormatException();

    float value = 0;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value unchanged, so
    // the order of magnitude decides: "1e39" gives 1 + 39 = 40 and becomes infinity, "1e-50" gives
    // 1 - 50 = -49 and becomes zero. The sign is kept, even on zero.
    if (parsed.ec == std::errc::result_out_of_range) {
        const bool negative = plain.front() == '-';
        const bool overflow = seenNonZero && magnitudeOrder + exponent > 0;
        value = overflow ? inf : 0.0f;
        if (negative) value = -value;
    } else if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size()) {
        throw FormatException();
    }
    return value;
}

int32_t parse_int32(std::string_view text)
{
    const IntegerText integer = read_integer(text);
    // The negative side reaches one further, so "-2147483648" is accepted; negating in 64 bits
    // keeps that magnitude representable.
    const uint64_t limit = integer.negative ? 0x80000000ull : 0x7FFFFFFFull;
    if (integer.overflow || integer.magnitude > limit) throw OverflowException("Value was either too large or too small for an Int32.");
    const int64_t value = integer.negative ? -static_cast<int64_t>(integer.magnitude) : static_cast<int64_t>(integer.magnitude);
    return static_cast<int32_t>(value);
}

uint32_t parse_uint32(std::string_view text)
{
    const IntegerText integer = read_integer(text);
    // "-0" passes as 0; another negative number is out of range, not malformed.
    if (integer.overflow || (integer.negative && integer.magnitude != 0))
        throw OverflowException("Value was either too large or too small for a UInt32.");
    return static_cast<uint32_t>(integer.magnitude);
}

}  // namespace number_text

namespace utils {

std::string to_string(int32_t value) { return std::to_string(value); }
std::string to_string(uint8_t value) { return std::to_string(value); }
// Formatting at the float's own width matters: 0.1f gives "0.1", but widened to double first it
// would give "0.10000000149011612".
std::string to_string(float value) { return number_text::format_single(value); }
std::string to_string(double value) { return number_text::format_double(value); }
std::string to_string(Fix value) { return value.ToString(); }

}  // namespace utils
