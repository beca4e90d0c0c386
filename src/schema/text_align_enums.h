#pragma once
// Horizontal and vertical alignment of a GUI text. The values are bit
// flags of the two axes; only the declared values persist (1, for one,
// fails to write and to read).

#include "core/record.h"

#include <cstdint>

enum class TextAlignEnum : int32_t {
    left = 0,
    center = 2,
    right = 4,
    justify = 8,
};
KEX_ENUM(TextAlignEnum, left, center, right, justify)

enum class TextVAlignEnum : int32_t {
    top = 0,
    middle = 16,
    bottom = 32,
};
KEX_ENUM(TextVAlignEnum, top, middle, bottom)
