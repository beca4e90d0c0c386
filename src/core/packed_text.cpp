/*
 * Turns small tuples of numbers, or a pair of optional strings, into one text and splits such text
 * back into its values. Packing writes into a string shared by the calls on one thread and returns
 * a copy of it. Unpacking cuts the text into views of the caller's string, then parses them in
 * output order. The float pair and the string pair count their pieces themselves, because a single
 * piece is valid input for them.
 */
#include "core/packed_text.h"

#include "core/exceptions.h"
#include "core/number_text.h"

#include <array>
#include <initializer_list>

namespace {

// The returned reference is to one string per thread, emptied on entry, so its text lasts until
// the next call on that thread. A caller must finish building and copy the result before anything
// else asks for the builder.
std::string& thread_builder()
{
    thread_local std::string stringBuilder = [] {
        std::string builder;
        builder.reserve(16);
        return builder;
    }();
    stringBuilder.clear();
    return stringBuilder;
}

template <class T>
std::string pack(std::initializer_list<T> values)
{
    std::string& builder = thread_builder();
    for (const T& value : values) {
        // An empty builder marks the first value, so no separator leads or trails: 1, 2, 3 becomes
        // "1 2 3".
        if (!builder.empty()) builder += ' ';
        if constexpr (std::is_same_v<T, float>)
            builder += number_text::format_single(value);
        else
            builder += std::to_string(value);
    }
    // Returning through the reference copies the text, so the builder keeps its buffer for the
    // next call.
    return builder;
}

// The first pieces of s cut at "," or " " (or at "," only); later pieces are
// not needed by any caller, so cutting stops once enough are found.
struct Pieces {
    // Four is the largest number of outputs an overload takes; a longer tuple needs this raised,
    // or its fifth piece is reported as absent.
    static constexpr size_t capacity = 4;
    std::array<std::string_view, capacity> items;
    size_t count = 0;

    std::string_view at(size_t index) const
    {
        if (index >= count) throw IndexOutOfRangeException();
        return items[index];
    }
};

Pieces cut(std::string_view s, bool spaceSeparates, bool keepEmpty)
{
    Pieces pieces;
    size_t start = 0;
    // The index also visits s.size(), so the end of the text closes the last piece like a
    // separator. The bounds test in the next line comes first, so s[i] is not read there.
    for (size_t i = 0; i <= s.size() && pieces.count < Pieces::capacity; ++i) {
        if (i < s.size() && s[i] != ',' && !(spaceSeparates && s[i] == ' ')) continue;
        // For "1, 2" with spaces separating, the pieces are "1", "2", or "1", "", "2" when empty
        // ones are kept. An empty text gives no piece, or one empty piece when they are kept.
        if (keepEmpty || i > start) pieces.items[pieces.count++] = s.substr(start, i - start);
        start = i + 1;
    }
    return pieces;
}

template <class T, class Parse>
void unpack(std::string_view s, bool keepEmpty, Parse parse, std::initializer_list<T*> outputs)
{
    const Pieces pieces = cut(s, true, keepEmpty);
    size_t index = 0;
    for (T* output : outputs) *output = parse(pieces.at(index++));
}

uint8_t parse_byte(std::string_view piece)
{
    const uint32_t value = number_text::parse_uint32(piece);
    // The check comes before the narrowing cast, which would turn 256 into 0.
    if (value > 255) throw OverflowException("Value was either too large or too small for an unsigned byte.");
    return static_cast<uint8_t>(value);
}

}  // namespace

namespace utils {

std::string pack_to_string(float a, float b) { return pack({a, b}); }
std::string pack_to_string(float a, float b, float c) { return pack({a, b, c}); }
std::string pack_to_string(float a, float b, float c, float d) { return pack({a, b, c, d}); }
std::string pack_to_string(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return pack<int32_t>({r, g, b, a});
}
std::string pack_to_string(int32_t a, int32_t b) { return pack({a, b}); }
std::string pack_to_string(int32_t a, int32_t b, int32_t c) { return pack({a, b, c}); }
std::string pack_to_string(int32_t a, int32_t b, int32_t c, int32_t d) { return pack({a, b, c, d}); }

std::string pack_to_string(std::optional<std::string_view> a, std::optional<std::string_view> b)
{
    std::string& builder = thread_builder();
    if (a) builder += *a;
    if (b) {
        // The comma depends on b being present, not on its length: "x" with an empty b gives "x,",
        // which reads back as an empty b, while "x" alone reads back as a missing one.
        builder += ',';
        builder += *b;
    }
    return builder;
}

void unpack_from_string(std::string_view s, float& a, float& b)
{
    const Pieces pieces = cut(s, true, false);
    a = number_text::parse_single(pieces.at(0));
    b = pieces.count == 1 ? a : number_text::parse_single(pieces.at(1));
}
void unpack_from_string(std::string_view s, float& a, float& b, float& c)
{
    unpack<float>(s, false, number_text::parse_single, {&a, &b, &c});
}
void unpack_from_string(std::string_view s, float& a, float& b, float& c, float& d)
{
    unpack<float>(s, false, number_text::parse_single, {&a, &b, &c, &d});
}
void unpack_from_string(std::string_view s, uint8_t& r, uint8_t& g, uint8_t& b, uint8_t& a)
{
    unpack<uint8_t>(s, false, parse_byte, {&r, &g, &b, &a});
}
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b)
{
    unpack<int32_t>(s, false, number_text::parse_int32, {&a, &b});
}
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b, int32_t& c)
{
    unpack<int32_t>(s, false, number_text::parse_int32, {&a, &b, &c});
}
void unpack_from_string(std::string_view s, int32_t& a, int32_t& b, int32_t& c, int32_t& d)
{
    // Keeping empty pieces allows just one separator between values: "1, 2, 3, 4" would fill the
    // four pieces with "1", "", "2", "".
    unpack<int32_t>(s, true, number_text::parse_int32, {&a, &b, &c, &d});
}

void unpack_from_string(std::string_view s, std::optional<std::string>& a, std::optional<std::string>& b)
{
    // Empty pieces are kept so that the first piece exists even for an empty text, and spaces stay
    // part of the strings.
    const Pieces pieces = cut(s, false, true);
    a = std::string(pieces.at(0));
    if (pieces.count > 1)
        b = std::string(pieces.at(1));
    else
        b = std::nullopt;
}

}  // namespace utils
