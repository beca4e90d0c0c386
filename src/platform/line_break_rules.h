#pragma once
// The East Asian line-breaking rules (kinsoku) of GUI texts without spaces:
// characters that may not end a line (opening brackets, currency signs) and
// characters that may not start one (closing brackets, punctuation, small
// kana, the prolonged sound mark). Both sets hold the space; membership is
// all that counts. Constant data; any thread.

#include <span>

namespace platform {

// The characters, in ascending order.
std::span<const char16_t> endOfLine();
std::span<const char16_t> startOfLine();
bool may_not_end_a_line(char16_t c);
bool may_not_start_a_line(char16_t c);

}  // namespace platform
