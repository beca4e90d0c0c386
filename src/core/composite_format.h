#pragma once
// Composite formatting as the game's text tables use it: "{0}", "{1,5}",
// "{2:D2}" items filled from a list of arguments, "{{" and "}}" for braces,
// in the invariant culture ("1,234.50"; nothing reads the process locale).
//
// Item: "{" index ["," alignment] [":" format] "}" (spaces allowed after the
// index and around the alignment); a positive alignment pads on the left, a
// negative one on the right. Formats of numbers: none or G (general), D[n]
// (integers: at least n digits), N[n] (grouped, n decimals, 2 by default),
// F[n] (n decimals, 2 by default), X[n] / x[n] (integers: hexadecimal of the
// two's complement, at least n digits), and custom patterns of '0', '#', ','
// and '.' ("00", "#,##0.0"). Texts ignore their format.
//
// try_format gives nullopt when the text is no valid format for the
// arguments: an unbalanced brace, an index past the arguments, or a format
// outside the list above. Pure; any thread; allocates its result.

#include "core/string.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class FormatArgument {
public:
    FormatArgument(int32_t value) : _value(static_cast<int64_t>(value)), _integerBits(32) {}
    FormatArgument(int64_t value) : _value(value), _integerBits(64) {}
    FormatArgument(uint32_t value) : _value(static_cast<int64_t>(value)), _integerBits(64) {}
    FormatArgument(float value) : _value(static_cast<double>(value)), _single(true) {}
    FormatArgument(double value) : _value(value) {}
    FormatArgument(std::string_view text) : _value(text) {}
    FormatArgument(const char* text) : _value(std::string_view(text)) {}
    FormatArgument(const std::string& text) : _value(std::string_view(text)) {}
    // A missing text formats as empty.
    FormatArgument(const String& text) : _value(text.view_or_empty()) {}

    const std::variant<int64_t, double, std::string_view>& value() const { return _value; }
    int integer_bits() const { return _integerBits; }
    bool is_single() const { return _single; }

private:
    std::variant<int64_t, double, std::string_view> _value;
    int _integerBits = 0;
    bool _single = false;
};

namespace composite_format {

std::optional<std::string> try_format(std::string_view format, std::span<const FormatArgument> arguments);

}  // namespace composite_format
