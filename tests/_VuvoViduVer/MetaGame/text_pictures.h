#pragma once
// The pictures a text draws in place of its "[0]"-style markers, read back
// from the window: where the text placed each one (the square it reserved
// on its line), how much of that square the drawn picture covers and how
// far it keeps from the words beside it.

#include "gui/gui_text_instance.h"

#include "program_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace text_pictures {

// A rectangle of window pixels, right and bottom excluded: a picture's
// square, or a key cap's, widened for its key's name.
struct Square {
    int32_t left, top, right, bottom;
};

// The squares `text` reserved for the pictures it placed, in the window.
std::vector<Square> placed(const GuiTextInstance::DrawnText& text);

// The picture drawn in `square` of a text whose box is `lineHeight` pixels
// tall covers, from edge to edge, at least three fifths of that height
// across and down: a button picture as readable as the text around it, not
// a dot in a corner of its place.
testing::AssertionResult fills_its_line(const program_window::Picture& picture, const Square& square, int32_t lineHeight);

// The picture drawn in `square` stands apart from the words beside it on a
// text spanning columns `left` to `right` (excluded): on each side where the
// text draws anything, at least `gap` columns of the background lie between
// the picture and it.
testing::AssertionResult stands_apart(const program_window::Picture& picture, const Square& square, int32_t left,
                                      int32_t right, int32_t gap);

}  // namespace text_pictures
