#pragma once
// Where a sprite's quads lie in the sprite's own world units and how they
// are sampled: shared by the quad-by-quad world draw and the gathered runs,
// so both place and filter a quad alike. Plain functions, any thread.

#include "core/bounding_box2d.h"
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

// Point sampling for pixel art, linear for smooth sprites; wrapping when the
// texture is offset or the quad grown.
inline const std::shared_ptr<fna::SamplerState>& sampler_for(SpriteData::PixelStyleEnum style, bool wrap)
{
    if (style == SpriteData::PixelStyleEnum::smooth)
        return wrap ? fna::SamplerState::LinearWrap() : fna::SamplerState::LinearClamp();
    return wrap ? fna::SamplerState::PointWrap() : fna::SamplerState::PointClamp();
}
