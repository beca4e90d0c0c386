#pragma once
// The kind of a collision box of an animation frame. Persisted as the plain
// number; `count` is a declared value like the others.

#include "core/record.h"

#include <cstdint>

enum class CollisionBoxEnum : int32_t {
    hit = 0,
    hurtOverride = 1,
    hurtAdd = 2,
    detection = 3,
    grab = 4,
    push = 5,
    count = 6,
};
KEX_ENUM(CollisionBoxEnum, hit, hurtOverride, hurtAdd, detection, grab, push, count)
