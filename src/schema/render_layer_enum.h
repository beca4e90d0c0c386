#pragma once
// The layer in which damage areas, hazards and damage walls are drawn.
// Persisted as the plain number; `count` is a declared value like the others.

#include "persistence/record.h"

#include <cstdint>

enum class RenderLayerEnum : int32_t {
    behindGround = 0,
    ground = 1,
    pools = 2,
    gameplay = 3,
    count = 4,
};
KEX_ENUM(RenderLayerEnum, behindGround, ground, pools, gameplay, count)
