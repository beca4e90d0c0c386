/*
 * Builds fixed-point numbers with 16 fraction bits from an integer and a fraction, and converts
 * them from and to decimal text. Parsing splits the text at the dot, reads both sides with one
 * integer parser and hands the parts to the fraction constructor. That path and Fix's own text
 * output use integer arithmetic alone, so floating-point rounding cannot affect them. FixConst,
 * which keeps 32 fraction bits, does go through double.
 */
#include "core/fix.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr uint64_t TEN_POW_16 = 10000000000000000u;
// 5^16 = 10^16 / 2^16: a 16-digit decimal fraction divided by it is in raw steps.
constexpr uint64_t FIVE_POW_16 = 152587890625u;

bool is_number_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The invariant-culture integer parser: white space around the number, one
// leading "+" or "-", at least one decimal digit. A malformed text is a format
// error even when its digits alone would overflow.
template <class Int>
Int parse_integer(std::string_view text, const char* overflowMessage)
{
    size_t i = 0;
    while (i < text.size() && is_number_white_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digitsBegin = i;
    using Magnitude = std::make_unsigned_t<Int>;
    // A negative number may be one larger in magnitude: 2147483648 for a 32-bit Int.
    const Magnitude limit = negative ? Magnitude(std::numeric_limits<Int>::max()) + 1u : Magnitude(std::numeric_limits<Int>::max());
    Magnitude magnitude = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const Magnitude digit = Magnitude(text[i] - '0');
        // Tests before multiplying, so the magnitude cannot wrap. With limit 2147483647, magnitude
        // 214748364 accepts a 7 but not an 8. The scan goes on after an overflow so that a later
        // bad character is still reported as a format error.
        if (magnitude > (limit - digit) / 10u) overflow = true;
        else magnitude = magnitude * 10u + digit;
    }
    const size_t digitsEnd = i;
    while (i < text.size() && is_number_white_space(text[i])) ++i;
    if (digitsBegin == digitsEnd || i != text.size()) throw FormatException();
    if (overflow) throw OverflowException(overflowMessage);
    return static_cast<Int>(negative ? Magnitude(0u - magnitude) : magnitude);
}

std::string_view trim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && is_number_white_space(text[begin])) ++begin;
    while (end > begin && is_number_white_space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

} // namespace

Fix::Fix(int32_t integer, int64_t numerator, int64_t denominator)
{
    if (denominator < 0) throw ArgumentException("Denominator must be positive.");
    if (numerator < 0 && integer > 0) throw ArgumentException("If numerator is negative, integer should be negative.");
    // Either negative part makes the whole value negative: (-1, 1, 2) is -1.5 and (0, -1, 2) is
    // -0.5.
    const bool negative = numerator < 0 || integer < 0;
    // These two values have no positive counterpart, so the negations below would overflow.
    if (integer == INT32_MIN || numerator == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    if (denominator == 0) throw DivideByZeroException();
    const uint64_t integerMagnitude = static_cast<uint64_t>(integer < 0 ? -integer : integer);
    const uint64_t numeratorMagnitude = static_cast<uint64_t>(numerator < 0 ? -numerator : numerator);
    // The division drops the remainder, which truncates toward zero: 1/1000 becomes 10^13 / 5^16 =
    // 65 raw steps, and with integer 1 the result is 65601.
    const uint64_t magnitude = (integerMagnitude << 16)
        + numeratorMagnitude * (TEN_POW_16 / static_cast<uint64_t>(denominator)) / FIVE_POW_16;
    const uint32_t low = static_cast<uint32_t>(magnitude);
    // Only the low 32 bits are kept, so an integer part too large for the format wraps instead of
    // raising an error.
    raw = wrap(negative ? 0u - low : low);
}

std::string Fix::ToString() const
{
    // Reused by later calls on the same thread; the caller receives a copy.
    thread_local std::string buffer = [] {
        std::string text;
        text.reserve(16);
        return text;
    }();
    buffer.clear();
    // Written separately because an integer part of 0, as in -0.5, cannot carry the sign.
    if (raw < 0) buffer += '-';
    const int32_t integer = to_int();
    const uint32_t integerMagnitude = integer < 0 ? 0u - static_cast<uint32_t>(integer) : static_cast<uint32_t>(integer);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, integerMagnitude).ptr;
    buffer.append(digits, end);
    uint32_t fraction = static_cast<uint32_t>(raw) & 0xFFFFu;
    if (fraction == 0) return buffer;
    // In two's complement the low bits count up from the next lower integer: -1.25 has 0xC000
    // there, and 0x10000 - 0xC000 = 0x4000 is the 0.25 to print.
    if (raw < 0) fraction = 0x10000u - fraction;
    // fraction / 2^16 equals fraction * 5^16 / 10^16, so 16 digits hold the value exactly. The
    // loop fills all 16 places, which keeps leading zeros.
    uint64_t decimals = fraction * FIVE_POW_16;
    for (int i = 15; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + decimals % 10u);
        decimals /= 10u;
    }
    // Stops in time because the fraction is not 0 here, so some digit is nonzero.
    size_t length = 16;
    while (digits[length - 1] == '0') --length;
    buffer += '.';
    buffer.append(digits, length);
    return buffer;
}

Fix Fix::parse(std::string_view text)
{
    // Only a truly empty text means zero; one of white space alone fails as a format error.
    if (text.empty()) return Zero;
    const std::string_view trimmed = trim(text);
    const size_t dot = trimmed.find('.');
    if (dot == std::string_view::npos)
        return from_int(parse_integer<int32_t>(trimmed, "Value was either too large or too small for an Int32."));
    if (trimmed.find('.', dot + 1) != std::string_view::npos)
        throw ArgumentException("Invalid number of . in Fix string: " + std::string(trimmed));
    const char* int64Overflow = "Value was either too large or too small for an Int64.";
    const std::string_view fractionText = trimmed.substr(dot + 1);
    // Both sides of the dot need a digit, so ".5" and "5." are format errors.
    const int64_t integer = parse_integer<int64_t>(trimmed.substr(0, dot), int64Overflow);
    int64_t numerator = parse_integer<int64_t>(fractionText, int64Overflow);
    // "-0.5" has the integer part 0, which loses the sign, so the numerator carries it.
    if (trimmed.front() == '-') numerator = static_cast<int64_t>(0u - static_cast<uint64_t>(numerator));
    // Digits past the 16th cannot change a value truncated to 16 bits; dropping
    // them keeps the denominator within 10^16 instead of wrapping.
    size_t places = fractionText.size();
    for (; places > 16; --places) numerator /= 10;
    int64_t denominator = 1;
    // Counting characters rather than the numerator's digits keeps leading zeros: "1.05" gives 5 /
    // 100.
    for (size_t i = 0; i < places; ++i) denominator *= 10;
    return Fix(static_cast<int32_t>(integer), numerator, denominator);
}

Fix::FixConst::FixConst(double x)
{
    // Written as a negated range test so that NaN is rejected too.
    if (!(x >= -2147483648.0 && x < 2147483648.0)) throw OverflowException();
    const double f = std::floor(x);
    // Rounding down leaves a fraction of 0 or more, for negative x too: -1.25 is stored as -2 +
    // 0.75. Adding 0.5 rounds to the nearest step.
    _raw = static_cast<int64_t>(f) * (int64_t{1} << 32) + static_cast<int64_t>((x - f) * 4294967296.0 + 0.5);
}

std::string Fix::FixConst::ToString() const
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(*this)).ptr;
    return std::string(text, end);
}
