#pragma once
// The text of a native message box as the box shows it. SDL's X11 box is as
// wide as its longest line and never wraps: a long path or a paragraph on
// one line makes a box wider than the screen, its buttons out of reach.
// box_text turns "\r\n" into "\n" and breaks every line longer than
// boxColumns bytes at its last space within them (a word longer than that,
// such as a path, is cut at boxColumns, never inside a UTF-8 sequence).
//
// Threads: any.

#include <cstddef>
#include <string>
#include <string_view>

namespace xna {

inline constexpr size_t boxColumns = 78;

std::string box_text(const std::string& text);

}  // namespace xna
