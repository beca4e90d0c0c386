/*
 * Fills brace items in a format text from a list of arguments. try_format walks the text once from
 * left to right, copying literal characters and splitting each item into an index, a width and a
 * format string. format_argument returns a text argument as it is and sends a number to
 * format_number, which handles the lettered formats and leaves the rest to custom_number. Zero
 * padding and grouping work on bare digits, and the minus sign goes in front afterwards. If one
 * item cannot be read or formatted, the whole result is nullopt.
 */
#include "core/composite_format.h"

#include "core/number_text.h"

#include <charconv>
#include <algorithm>
#include <cctype>
#include <cmath>

namespace composite_format {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// "1234567" -> "1,234,567".
std::string grouped(std::string_view digits)
{
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the count of digits from there to the end is a multiple
        // of three: with 7 digits that is at i = 1 and i = 4. Testing i > 0 keeps 6 digits from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) result.push_back(',');
        result.push_back(digits[i]);
    }
    return result;
}

// The decimal digits of |value| rounded to `decimals`, as integer part and
// fraction part.
std::pair<std::string, std::string> fixed_parts(const std::variant<int64_t, double, std::string_view>& value, int decimals)
{
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        // Negating in unsigned arithmetic gives the lowest int64_t its magnitude,
        // 9223372036854775808, where negating the signed value would overflow.
        const uint64_t magnitude = *integer < 0 ? 0 - static_cast<uint64_t>(*integer) : static_cast<uint64_t>(*integer);
        return {std::to_string(magnitude), std::string(static_cast<size_t>(decimals), '0')};
    }
    char buffer[400];
    const double magnitude = std::fabs(std::get<double>(value));
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    const std::string text(buffer, written.ptr);
    const size_t point = text.find('.');
    // With zero decimals to_chars writes no point, so the fraction is empty.
    if (point == std::string::npos) return {text, ""};
    return {text.substr(0, point), text.substr(point + 1)};
}

// The value must be a number: std::get<double> throws on a text, which format_argument handles
// before it gets here. Negative zero has its sign bit set but does not count as negative.
bool is_negative(const std::variant<int64_t, double, std::string_view>& value)
{
    if (const auto* integer = std::get_if<int64_t>(&value)) return *integer < 0;
    return std::signbit(std::get<double>(value)) && std::get<double>(value) != 0;
}

// Reads the number after the format letter; the format must not be empty. A lone letter gives
// nullopt, so the caller can apply its own default. -1 means that something other than a short
// number follows, as in "#,##0", and format_number then tries the whole text as a custom pattern.
std::optional<int> precision_of(std::string_view format)
{
    if (format.size() == 1) return std::nullopt;
    int precision = 0;
    for (char c : format.substr(1)) {
        if (!is_digit(c) || precision > 99) return -1;
        precision = precision * 10 + (c - '0');
    }
    return precision;
}

// A custom pattern of '0', '#', ',' and '.'; nullopt for anything else.
std::optional<std::string> custom_number(const FormatArgument& argument, std::string_view pattern)
{
    const size_t point = pattern.find('.');
    const std::string_view integerPattern = pattern.substr(0, point);
    const std::string_view fractionPattern = point == std::string_view::npos ? "" : pattern.substr(point + 1);
    for (char c : pattern)
        if (c != '0' && c != '#' && c != ',' && c != '.') return std::nullopt;
    if (fractionPattern.find_first_of(".,") != std::string_view::npos) return std::nullopt;
    const auto minimumIntegerDigits = static_cast<size_t>(std::count(integerPattern.begin(), integerPattern.end(), '0'));
    const bool grouping = integerPattern.find(',') != std::string_view::npos;
    // Decimals up to the last '0' of the pattern are kept, later ones go when they are trailing
    // zeros: 1.5 under ".0#0#" has the fraction "5000", which is cut to "500".
    const size_t zeroDecimals = fractionPattern.find_last_of('0') == std::string_view::npos
                                    ? 0
                                    : fractionPattern.find_last_of('0') + 1;
    auto [integerPart, fraction] = fixed_parts(argument.value(), static_cast<int>(fractionPattern.size()));
    while (fraction.size() > zeroDecimals && fraction.back() == '0') fraction.pop_back();
    // A zero integer part is dropped so that "#.##" shows 0.5 as ".5"; the next step puts zeros
    // back where the pattern has '0' digits.
    if (integerPart == "0") integerPart.clear();
    if (integerPart.size() < minimumIntegerDigits) integerPart.insert(0, minimumIntegerDigits - integerPart.size(), '0');
    // Grouping follows the padding so that added zeros are grouped too: 12 under "0,000" becomes
    // "0012", then "0,012".
    std::string text = grouping ? grouped(integerPart) : integerPart;
    if (!fraction.empty()) text += "." + fraction;
    if (text.empty()) text = "0";
    // The sign depends on the rounded text, not on the value alone: -0.04 under "0.0" gives "0.0"
    // without a minus.
    const bool zero = text.find_first_not_of("0.,") == std::string::npos;
    return (is_negative(argument.value()) && !zero ? "-" : "") + text;
}

std::optional<std::string> format_number(const FormatArgument& argument, std::string_view format)
{
    const auto& value = argument.value();
    const bool integer = std::holds_alternative<int64_t>(value);
    if (format.empty() || format == "G" || format == "g") {
        if (integer) return std::to_string(std::get<int64_t>(value));
        // A float was widened to double when stored. Narrowing it back is exact and has it
        // converted as a float, without the extra digits of the wider type.
        return argument.is_single() ? utils::to_string(static_cast<float>(std::get<double>(value)))
                                    : utils::to_string(std::get<double>(value));
    }
    const char kind = format[0];
    const std::optional<int> precision = precision_of(format);
    if (precision && *precision < 0) return custom_number(argument, format);
    const std::string sign = is_negative(value) ? "-" : "";
    switch (kind) {
    case 'D':
    case 'd': {
        if (!integer) return std::nullopt;
        std::string digits = fixed_parts(value, 0).first;
        const auto width = static_cast<size_t>(precision.value_or(0));
        // The sign is added after the zeros, so it does not count towards the width: -7 under "D3"
        // gives "-007".
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return sign + digits;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
        const auto [integerPart, fraction] = fixed_parts(value, precision.value_or(2));
        const std::string whole = (kind == 'N' || kind == 'n') ? grouped(integerPart) : integerPart;
        // As in custom_number, a value that rounds to zero loses its sign: -0.001 under "F2" gives
        // "0.00".
        const bool zero = integerPart.find_first_not_of('0') == std::string::npos &&
                          fraction.find_first_not_of('0') == std::string::npos;
        return (zero ? "" : sign) + whole + (fraction.empty() ? "" : "." + fraction);
    }
    case 'X':
    case 'x': {
        if (!integer) return std::nullopt;
        uint64_t bits = static_cast<uint64_t>(std::get<int64_t>(value));
        // An int32_t was sign-extended when stored, so -1 holds 64 set bits; the mask cuts it back
        // to "FFFFFFFF". A uint32_t is stored as a non-negative 64-bit value and needs no mask.
        if (argument.integer_bits() == 32) bits &= 0xFFFFFFFFu;
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
        std::string digits(buffer, written.ptr);
        // to_chars writes hexadecimal letters in lower case, which is already right for 'x'.
        if (kind == 'X')
            for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto width = static_cast<size_t>(precision.value_or(0));
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return digits;
    }
    default:
        return custom_number(argument, format);
    }
}

std::optional<std::string> format_argument(const FormatArgument& argument, std::string_view format)
{
    if (const auto* text = std::get_if<std::string_view>(&argument.value())) return std::string(*text);
    return format_number(argument, format);
}

// Reads an optionally signed decimal number at `at`; nullopt when none.
std::optional<int64_t> read_number(std::string_view text, size_t& at, bool allowSign)
{
    bool negative = false;
    if (allowSign && at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    if (at >= text.size() || !is_digit(text[at])) return std::nullopt;
    int64_t value = 0;
    while (at < text.size() && is_digit(text[at])) {
        value = value * 10 + (text[at++] - '0');
        // Checked after each digit, so the sum cannot overflow. It also bounds the padding an
        // alignment can ask for.
        if (value > 1'000'000) return std::nullopt;
    }
    return negative ? -value : value;
}

void skip_spaces(std::string_view text, size_t& at)
{
    while (at < text.size() && text[at] == ' ') ++at;
}

}  // namespace

std::optional<std::string> try_format(std::string_view format, std::span<const FormatArgument> arguments)
{
    std::string result;
    size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        // A closing brace that belongs to an item is consumed further down, so one met here must
        // be doubled.
        if (c == '}') {
            if (at + 1 < format.size() && format[at + 1] == '}') {
                result.push_back('}');
                at += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            result.push_back(c);
            ++at;
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '{') {
            result.push_back('{');
            at += 2;
            continue;
        }
        // Parses one item. "{0,-6:F1}" with 3.14 gives index 0, alignment -6 and format "F1", and
        // appends "3.1" followed by three spaces. No space is skipped before the index, so "{ 0}"
        // fails.
        ++at;
        const std::optional<int64_t> index = read_number(format, at, false);
        if (!index || *index >= static_cast<int64_t>(arguments.size())) return std::nullopt;
        skip_spaces(format, at);
        int64_t alignment = 0;
        if (at < format.size() && format[at] == ',') {
            ++at;
            skip_spaces(format, at);
            const std::optional<int64_t> width = read_number(format, at, true);
            if (!width) return std::nullopt;
            alignment = *width;
            skip_spaces(format, at);
        }
        std::string_view itemFormat;
        if (at < format.size() && format[at] == ':') {
            // The format ends at either kind of brace. An opening one then fails the check for '}'
            // below, so formats cannot contain braces. "{0:}" leaves the format empty, which means
            // general.
            const size_t start = ++at;
            while (at < format.size() && format[at] != '}' && format[at] != '{') ++at;
            itemFormat = format.substr(start, at - start);
        }
        if (at >= format.size() || format[at] != '}') return std::nullopt;
        ++at;
        const std::optional<std::string> text = format_argument(arguments[static_cast<size_t>(*index)], itemFormat);
        if (!text) return std::nullopt;
        const auto width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // The width is a minimum, counted in chars of the std::string: longer text is not cut.
        const size_t padding = text->size() < width ? width - text->size() : 0;
        if (alignment > 0) result.append(padding, ' ');
        result += *text;
        if (alignment < 0) result.append(padding, ' ');
    }
    return result;
}

}  // namespace composite_format
