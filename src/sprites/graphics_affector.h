#pragma once
// GraphicsAffector_s: something the simulation reports to presentation for
// one frame (an object moving or standing, a move hit, a landing, a jump) with
// its box in the world and its speed; the view makes water ripples of them.

#include "core/fix_bounding_box3d.h"
#include "core/fix_vec3.h"

#include <cstdint>

struct GraphicsAffector_s {
    enum class TypeEnum : int32_t { objectMoving = 0, objectStaying = 1, moveHit = 2, hitGround = 3, jump = 4 };

    FixBoundingBox3d_s worldBox;
    FixVec3 speed;
    TypeEnum type = TypeEnum::objectMoving;
};
