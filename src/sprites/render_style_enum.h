#pragma once
// RenderStyleEnum: the pass a drawable is drawn in: plain, into the shadow
// target, lit by the decor's lights, the glow and shield passes of sprite
// effects, mirrored below a reflective floor, or as the reflective floor
// itself. Never stored.

#include <cstdint>

enum class RenderStyleEnum : int32_t {
    normal = 0,
    shadow = 1,
    lit = 2,
    glow = 3,
    shield = 4,
    isReflect = 5,
    hasReflect = 6,
    count = 7,
};
