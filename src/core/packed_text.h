#pragma once
// The packed text form of number tuples, used by the ToString and text-dump
// forms of the float and integer vectors, rectangles, boxes and colours: the
// values as culture-independent text (number_text.h) joined by one space.
//
// unpack_from_string is the reverse, outputs in the order of the packing's
// arguments. Pieces are cut at "," and " " with empty pieces dropped (Int32 x4:
// kept, so "1, 2" fails there); Single x2 with one piece gives it to both
// outputs; the String pair cuts at "," only. Outputs are assigned as each piece
// is parsed, so when a later piece fails the earlier outputs already changed.
// Errors: fewer pieces than outputs: IndexOutOfRangeException; a malformed
// piece: FormatException; an Int32 out of range, or a Byte piece above 255 or
// negative other than "-0": OverflowException. Extra pieces are ignored.
//
// Packing reuses one text builder per thread; each call allocates only the
// text it returns. Any thread. A missing text is std::nullopt.

#include "core/exceptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace utils {

std::string pack_to_string(float a, float b);
std::string pack_to_string(float a, float b, float c);
std::string pack_to_string(float a, float b, float c, float d);
std::string pack_to_string(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
std::string pack_to_string(int32_t a, int32_t b);
std::string pack_to_string(int32_t a, int32_t b, int32_t c);
std::string pack_to_string(int32_t a, int32_t b, int32_t c, int32_t d);
// a + "," + b; a alone when b is missing (a missing a counts as empty).
std::string pack_to_string(std::optional<std::string_view> a, std::optional<std::string_view> b);

void unpack_from_string(std::string_view s, float& a, float& b);
void unpack_from_string(std::string_view s, float& a, float& b, float& c);
void unpack_from_string(std::string_view s, float& a, float& b, float& c, float& d);
void unpack_from_string(std::string_view s, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a);
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b);
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b, int32_t& c);
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b, int32_t& c, int32_t& d);
// First piece to a; the second to b, or missing when there is only one piece.
void unpack_from_string(std::string_view s, std::optional<std::string>& a, std::optional<std::string>& b);

}  // namespace utils
