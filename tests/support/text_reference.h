#pragma once
// What a one-line, left- and top-aligned GUI text that fits its box must
// look like: FreeType's own bitmap of every glyph, placed at the pen
// positions HarfBuzz gives (the first baseline at the face's ascender, a
// first glyph reaching left of its origin moved right to column 0), their
// coverage combined with bitwise OR; one byte a pixel, rows top first.

#include "core/int_vec.h"
#include "framework/font_definition.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

std::vector<uint8_t> reference_text_pixels(const std::string& text, const platform::FontDefinition_s& fontDef,
                                           IntVec2 size, float points);
// The line's width in whole pixels: the advances' sum, floored.
int32_t reference_text_width(const std::string& text, const platform::FontDefinition_s& fontDef, float points);

}  // namespace test_support
