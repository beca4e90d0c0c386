#pragma once
// Culture-independent number text: "." as decimal point, "-" as minus sign, no
// group separators, whatever the process locale (nothing here reads it).
//
// Writing: Int32 and Byte in plain decimal; Fix in its own text form; Single and Double as the shortest
// text that reads back to the same value, in the general format: an exponent
// ("1E+20", "1.5E-05") once the decimal exponent passes the digit count (at
// least 7 for Single, 15 for Double) or the value is below 0.0001; "NaN",
// "Infinity", "-Infinity" and "-0" as such.
// Reading (the number_text functions): optional white space around an
// optional leading sign and the digits. Single accepts a decimal point and an
// exponent, "NaN" and "Infinity" in any case, and rounds correctly (an
// overflow gives an infinity); group separators are not accepted. Malformed
// text raises FormatException, an Int32 / UInt32 out of range OverflowException.
// Pure functions (each call allocates its result text), any thread.

#include "core/exceptions.h"
#include "core/fix.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace number_text {

std::string format_single(float value);
std::string format_double(double value);
float parse_single(std::string_view text);
int32_t parse_int32(std::string_view text);
uint32_t parse_uint32(std::string_view text);

}  // namespace number_text

namespace utils {

std::string to_string(int32_t value);
std::string to_string(uint8_t value);
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(Fix value);

}  // namespace utils
