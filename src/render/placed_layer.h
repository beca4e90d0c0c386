#pragma once
// A layer of an animated sprite's frame placed relative to the sprite: its
// offset scaled by the sprite, turned by the sprite's rotation and mirrored
// with flipX, its scale times the sprite's (negative x when mirrored), its
// rotation plus the sprite's, its colour times the sprite's. In the world
// (place_layer) or on a GUI batch in pixels, y down (place_gui_layer).
// Plain values, any thread.

#include "core/bounding_box2d.h"
#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "schema/sprite_data.h"

#include <cmath>

struct PlacedLayer {
    Vec3 position;
    Vec2 scale;
    float rotation = 0;
    Color_s color;
};

inline PlacedLayer place_layer(const AnimatedSpriteData::SpriteDrawingCommand_s& layer, Vec3 base, Vec2 spriteScale,
                               float spriteRotation, bool flipX, Color_s color)
{
    PlacedLayer placed;
    placed.scale = {spriteScale.x * layer.scale.x, spriteScale.y * layer.scale.y};
    Vec2 offset{spriteScale.x * layer.position.x, spriteScale.y * layer.position.y};
    // Turning a zero offset leaves it zero.
    if (spriteRotation != 0 && (offset.x != 0 || offset.y != 0)) {
        const float c = std::cos(spriteRotation);
        const float s = std::sin(spriteRotation);
        offset = {c * offset.x - s * offset.y, c * offset.y + s * offset.x};
    }
    if (flipX) {
        offset.x = -offset.x;
        placed.scale.x = -placed.scale.x;
    }
    placed.position = {base.x + offset.x, base.y + offset.y, base.z};
    placed.rotation = layer.rotation + spriteRotation;
    // A white layer leaves the colour as it is (the product gives every
    // channel value back), so the usual case skips the product.
    placed.color = layer.color == Color_s::white ? color : layer.color * color;
    return placed;
}

// Where a GUI draw puts a layer's sprite: its centre (`inner` is the
// sprite's InnerBounds), its scale and its batch rotation.
struct GuiPlacedLayer {
    Vec2 position;
    Vec2 scale;
    float rotation = 0;
};

inline GuiPlacedLayer place_gui_layer(const AnimatedSpriteData::SpriteDrawingCommand_s& layer, const BoundingBox2d_s& inner,
                                      Vec2 at, Vec2 scale, float spriteRotation, bool flipX)
{
    Vec2 layerScale{scale.x * layer.scale.x, scale.y * layer.scale.y};
    Vec2 offset{scale.x * layer.position.x * 100, scale.y * layer.position.y * -100};
    float rotation = -layer.rotation;
    if (spriteRotation != 0) {
        const float c = std::cos(spriteRotation);
        const float s = std::sin(spriteRotation);
        offset = {c * offset.x - s * offset.y, c * offset.y + s * offset.x};
    }
    if (flipX) {
        offset.x = -offset.x;
        layerScale.x = -layerScale.x;
    }
    if ((layerScale.x < 0) != (layerScale.y < 0)) rotation = -rotation;
    offset.x += layerScale.x * (inner.max.x - inner.min.x) / 2;
    offset.y += layerScale.y * (inner.max.y - inner.min.y) / 2;
    return {{at.x + offset.x, at.y + offset.y}, layerScale, rotation};
}
