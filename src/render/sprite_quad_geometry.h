#pragma once
// Where a sprite's quads lie in the sprite's own world units, whether they
// reach the screen and how they are sampled: shared by the quad-by-quad
// world draw, the lit style and the gathered runs, so all place, cull and
// filter a quad alike. Plain functions, any thread.

#include "core/bounding_box2d.h"
#include "core/framework_math.h"
#include "framework/framework_states.h"
#include "schema/sprite_data.h"

#include <memory>

// The quad's box around the sprite's centre, 100 pixels a unit, y up.
inline BoundingBox2d_s local_quad_box(const SpriteData& sprite, const SpriteData::Quad_s& quad)
{
    const Vec2 half{static_cast<float>(sprite.size.x) * 0.01f * 0.5f, static_cast<float>(sprite.size.y) * 0.01f * 0.5f};
    const IntRect_s& d = quad.destinationRect;
    return {{static_cast<float>(d.x) * 0.01f - half.x, static_cast<float>(sprite.size.y - d.y - d.height) * 0.01f - half.y},
            {static_cast<float>(d.x + d.width) * 0.01f - half.x, static_cast<float>(sprite.size.y - d.y) * 0.01f - half.y}};
}

// The quad's box grown by `sizeGrowth` at its top right, as the world draw
// places it.
inline BoundingBox2d_s grown_quad_box(const SpriteData& sprite, const SpriteData::Quad_s& quad, Vec2 sizeGrowth)
{
    BoundingBox2d_s box = local_quad_box(sprite, quad);
    box.max = box.max + sizeGrowth;
    return box;
}

// Whether a box's corners carried through `transform` touch the clip
// square: the world draw leaves out a quad whose box does not.
inline bool box_on_screen(const BoundingBox2d_s& box, const fna::Matrix& transform)
{
    static const BoundingBox2d_s clipSquare{{-1, -1}, {1, 1}};
    const BoundingBox2d_s projected = BoundingBox2d_s::new_from_points(
        Vec2{box.min.x, box.min.y}.get_projected(transform), Vec2{box.max.x, box.min.y}.get_projected(transform),
        Vec2{box.min.x, box.max.y}.get_projected(transform), Vec2{box.max.x, box.max.y}.get_projected(transform));
    return projected.intersects(clipSquare);
}

// Whether the world draw through `transform` would draw any of the
// sprite's quads: the lit style leaves a sprite wholly off the screen
// before it works out the sprite's lights and what the shader is given.
inline bool any_quad_on_screen(const SpriteData& sprite, const fna::Matrix& transform, Vec2 sizeGrowth)
{
    if (sprite.quadArray.is_null()) return false;
    for (const SpriteData::Quad_s& quad : sprite.quadArray)
        if (box_on_screen(grown_quad_box(sprite, quad, sizeGrowth), transform)) return true;
    return false;
}

// Point sampling for pixel art, linear for smooth sprites; wrapping when the
// texture is offset or the quad grown.
inline const std::shared_ptr<fna::SamplerState>& sampler_for(SpriteData::PixelStyleEnum style, bool wrap)
{
    if (style == SpriteData::PixelStyleEnum::smooth)
        return wrap ? fna::SamplerState::LinearWrap() : fna::SamplerState::LinearClamp();
    return wrap ? fna::SamplerState::PointWrap() : fna::SamplerState::PointClamp();
}

// The sampler the world draw gives the device for the sprite, whether or
// not a quad of it is drawn.
inline const std::shared_ptr<fna::SamplerState>& world_draw_sampler(const SpriteData& sprite, Vec2 textureOffset,
                                                                   Vec2 sizeGrowth)
{
    const bool offset = textureOffset.x != 0.0f || textureOffset.y != 0.0f;
    const bool grown = sizeGrowth.x != 0.0f || sizeGrowth.y != 0.0f;
    return sampler_for(sprite.pixelStyle, offset || grown);
}
