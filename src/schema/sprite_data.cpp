/*
 * Computes sprite bounds in centred pixels from the quads, or in world units from the frame size.
 */
#include "schema/sprite_data.h"

BoundingBox2d_s SpriteData::InnerBounds() const
{
    if (quadArray.is_null()) return BoundingBox2d_s::invalidInfinite;
    IntRect_s covered = IntRect_s::invalidInfinite;
    for (const Quad_s& quad : quadArray) covered.union_(quad.destinationRect);
    BoundingBox2d_s bounds;
    bounds.min.x = static_cast<float>(covered.x) - static_cast<float>(size.x) / 2.0f;
    // Rows count downward, so y flips: height 80 and covered.y 20 give 40 - 20 = 20.
    bounds.max.y = static_cast<float>(size.y) / 2.0f - static_cast<float>(covered.y);
    bounds.max.x = bounds.min.x + static_cast<float>(covered.width);
    bounds.min.y = bounds.max.y - static_cast<float>(covered.height);
    return bounds;
}

BoundingBox2d_s SpriteData::get_world_space_bounds(Vec2 pivot) const
{
    const Vec2 world{static_cast<float>(size.x) * 0.01f, static_cast<float>(size.y) * 0.01f};
    // A 200 x 100 frame with pivot (0.5, 0) spans (-1, 0) to (1, 1).
    return {{-pivot.x * world.x, -pivot.y * world.y}, {world.x - pivot.x * world.x, world.y - pivot.y * world.y}};
}
