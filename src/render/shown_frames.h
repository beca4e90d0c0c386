#pragma once
// What drawing and culling read of the frames of an animated-sprite
// asset's animation: for each frame, each layer's sprite (after the asset's
// sprite swaps) and its quads as the quad run draws them (box, texture,
// sampler; in the order of the sprite's quads), and the frame's bounds in the sprite's units, unmirrored (as
// AnimatedSprite::LocalBounds adds them up). Looked up once per animation
// record and asset, every frame at once, under the references' locks, and
// shared by every sprite playing that animation, so a pool of animated
// particles asks no lock or look-up as their frames move on.
//
// Kept in a fixed table of slots chosen by the animation (an animation whose
// slot another took is looked up again) and only while the asset cache's
// version holds; a reference to one is good until the next call. Main thread
// only; a slot's storage grows to the largest animation it held and is
// kept, so a steady frame allocates nothing.

#include "core/bounding_box2d.h"
#include "framework/framework_texture.h"
#include "render/sprite_quad_run.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ShownFrame {
    struct Layer {
        const AnimatedSpriteData::SpriteDrawingCommand_s* layer = nullptr;
        std::shared_ptr<SpriteData> sprite;  // none: the layer draws nothing
        int32_t firstQuad = 0;
        int32_t quadCount = 0;
        BoundingBox2d_s innerBounds;  // the sprite's InnerBounds, where it has one
        // The layer's ShouldBeDrawn is true on every day: no call needed.
        bool alwaysDrawn = false;
        bool ShouldBeDrawn() const { return alwaysDrawn || layer->ShouldBeDrawn(); }
    };
    std::vector<Layer> layers;
    std::vector<SpriteQuadRun::Quad> quads;  // as the quad run reads them
    bool hasBounds = false;  // some layer's sprite has quads
    BoundingBox2d_s localBounds = BoundingBox2d_s::invalidInfinite;
    // The bounds' centre and half extents, as culling reads them.
    Vec2 localCentre;
    Vec2 localHalf;
};

struct ShownAnimation {
    const AnimatedSpriteData* data = nullptr;  // what the slot holds
    const AnimatedSpriteData::Animation* animation = nullptr;
    uint32_t version = 0;
    // How many times the slot was filled: a reader keeping the count it saw
    // knows the slot still holds what it read while the count is the same.
    uint64_t fillings = 0;
    int32_t frameCount = 0;
    // The first frameCount are the animation's frames in order; the rest
    // keep their storage for a longer animation.
    std::vector<ShownFrame> frames;
};

namespace shown_frames {

const ShownAnimation& of(AnimatedSpriteData& data, const AnimatedSpriteData::Animation& animation);

}  // namespace shown_frames
