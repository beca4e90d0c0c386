#pragma once
// RenderStyleEnum: how a scene drawable is asked to draw itself in a pass
// (plain, into the shadow target, lit by the decor lights, glow, shield,
// mirrored into the reflection target, or over its own reflection). What each
// style does is the drawable's; the view only chooses the style per pass.
// Run-time only: never stored.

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
