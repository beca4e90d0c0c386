#pragma once
// RenderLayerEnum: the scene layer in which damage areas, hazards and damage
// walls are drawn. `count` is a declared value and is stored and read like
// the others.

#include "core/record.h"

#include <cstdint>

enum class RenderLayerEnum : int32_t {
    behindGround = 0,
    ground = 1,
    pools = 2,
    gameplay = 3,
    count = 4,
};
KEX_ENUM(RenderLayerEnum, behindGround, ground, pools, gameplay, count)
