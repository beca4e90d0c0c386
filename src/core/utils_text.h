#pragma once
// Small text operations of `utils`: tests for missing or blank text, splitting
// at a separator character, ASCII case conversion and title / sentence case,
// extension, end and line cutting.
//
// Text is UTF-8 std::string; indices, lengths and the character arguments are
// bytes (the program's separators and paths are ASCII). A missing text is
// std::nullopt: the tests and the four case operations accept one (the case
// operations read it as empty); every other operation takes a present text.
// White space is Unicode white space. to_upper / to_lower change only "a"-"z" /
// "A"-"Z"; title casing also knows the Latin-1, Latin Extended-A, Greek and
// Cyrillic letters.
// Errors: split_and_get below -count and set_char outside the text raise
// IndexOutOfRangeException; remove_from_end and shorten_from_beginning with a
// bad count raise ArgumentOutOfRangeException.
// Pure functions returning new text, any thread.

#include "core/array.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace utils {

bool is_null_or_empty(std::optional<std::string_view> s);
bool is_not_null_or_empty(std::optional<std::string_view> s);
bool is_null_or_whitespace(std::optional<std::string_view> s);
bool is_not_null_or_whitespace(std::optional<std::string_view> s);
// Ordinal; false when either is missing.
bool starts_with(std::optional<std::string_view> s, std::optional<std::string_view> prefix);
bool contains(std::string_view s, char c);

// Piece (i + n) mod n of the n pieces cut at c (empty pieces kept); with no
// separator, s whatever i is.
std::string split_and_get(std::string_view s, char c, int32_t i);
std::string split_and_get_last(std::string_view s, char c);
// s up to and including its last separator ("a/b/c" gives "a/b/"); "" without one.
std::string split_and_remove_last(std::string_view s, char c);
Array<std::string> split_and_trim(std::string_view s, char c);

std::string to_upper(std::optional<std::string_view> s);
std::string to_lower(std::optional<std::string_view> s);
std::string to_title_case(std::optional<std::string_view> s);
std::string to_sentence_case(std::optional<std::string_view> s);
std::string set_char(std::string_view s, int32_t i, char c);

// Drops the last "." of the last path component ("/" or "\") and what follows,
// when at least one character follows it.
std::string remove_extension(std::string_view s);
std::string remove_from_end(std::string_view s, int32_t n);
// The last n characters when n is below the length, else s.
std::string shorten_from_beginning(std::string_view s, int32_t n);
std::string get_first_line(std::string_view s);
// The text after the n-th line feed (s for 0; "" when s has fewer line feeds).
std::string get_from_line(std::string_view s, int32_t n);

}  // namespace utils
