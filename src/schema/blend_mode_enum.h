#pragma once
// BlendModeEnum: how a drawn element is blended, as GUI nodes and decor
// objects store it. `inherit` takes the parent's mode; `count` is a declared
// value and is stored and read like the others.

#include "core/record.h"

#include <cstdint>

enum class BlendModeEnum : int32_t {
    inherit = 0,
    normal = 1,
    add = 2,
    multiply = 3,
    count = 4,
};
KEX_ENUM(BlendModeEnum, inherit, normal, add, multiply, count)
