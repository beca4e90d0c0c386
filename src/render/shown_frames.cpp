/*
 * Answers from a static table of 256 slots, found by hashing the addresses of the asset and the
 * animation. A slot that matches asset, animation and cache version is returned as it stands;
 * otherwise look_up rebuilds the animation's frames in place, which may load sprites and textures.
 * The reference returned points into the table, so a later call that lands on the same slot
 * overwrites what the caller was reading.
 */
#include "render/shown_frames.h"

#include "persistence/asset_cache.h"
#include "persistence/asset_ref_report.h"
#include "persistence/texture_proxy.h"

#include <array>
#include <cstdint>

namespace {

constexpr size_t slotCount = 256;  // a power of two

size_t slot_of(const AnimatedSpriteData* data, const AnimatedSpriteData::Animation* animation)
{
    const auto a = reinterpret_cast<uintptr_t>(data);
    const auto b = reinterpret_cast<uintptr_t>(animation);
    // Records lie a few dozen bytes apart: mix the bits above that in.
    const uint64_t mixed = (static_cast<uint64_t>(b) ^ (static_cast<uint64_t>(a) << 7)) * 0x9E3779B97F4A7C15ull;
    // Bits 40 to 47 of the product pick the slot; the mask 256 - 1 = 255 keeps the index in range
    // only because slotCount is a power of two.
    return static_cast<size_t>(mixed >> 40) & (slotCount - 1);
}

void look_up(ShownFrame& shown, AnimatedSpriteData& data, const AnimatedSpriteData::RuntimeFrame_s& frame)
{
    // Clearing keeps the vectors' storage, so refilling a frame with no more layers and quads than
    // before allocates nothing for them.
    shown.layers.clear();
    shown.quads.clear();
    BoundingBox2d_s bounds = BoundingBox2d_s::invalidInfinite;
    for (AnimatedSpriteData::SpriteDrawingCommand_s& layer : frame.drawingCommandArray) {
        ShownFrame::Layer entry;
        entry.layer = &layer;
        // False only sends the reader on to the layer's own ShouldBeDrawn each time; it does not
        // mean the layer is hidden.
        entry.alwaysDrawn = layer.is_drawable() && !layer.isXmasEgg;
        AssetRef_s<SpriteData>& reference = data.get_spriteRef(layer);
        // A layer without a sprite still gets its entry, with no quads, so the entries stay in
        // step with the frame's drawing commands.
        entry.sprite = reference.IsNull() ? nullptr : asset_ref_report::get_or_report(reference);
        entry.firstQuad = static_cast<int32_t>(shown.quads.size());
        if (entry.sprite && !entry.sprite->quadArray.is_null()) {
            entry.innerBounds = entry.sprite->InnerBounds();
            const BoundingBox2d_s box = entry.innerBounds / 100.0f * layer.scale + layer.position;
            bounds = {bounds.min.get_min(box.min), bounds.max.get_max(box.max)};
            for (SpriteData::Quad_s& quad : entry.sprite->quadArray) {
                const std::shared_ptr<TextureProxy> proxy = asset_ref_report::get_or_report(quad.texture);
                // A quad whose texture is missing is pushed all the same, with a null texture, so
                // the quads keep matching the sprite's own array place by place.
                shown.quads.push_back(SpriteQuadRun::quad_of(*entry.sprite, quad, proxy ? proxy->texture : nullptr));
            }
        }
        entry.quadCount = static_cast<int32_t>(shown.quads.size()) - entry.firstQuad;
        shown.layers.push_back(std::move(entry));
    }
    shown.hasBounds = !(bounds == BoundingBox2d_s::invalidInfinite);
    shown.localBounds = bounds;
    shown.localCentre = (bounds.min + bounds.max) * 0.5f;
    shown.localHalf = (bounds.max - bounds.min) * 0.5f;
}

}  // namespace

namespace shown_frames {

const ShownAnimation& of(AnimatedSpriteData& data, const AnimatedSpriteData::Animation& animation)
{
    static std::array<ShownAnimation, slotCount> slots;
    ShownAnimation& slot = slots[slot_of(&data, &animation)];
    const uint32_t version = asset_cache::get_assetByIdVersion();
    if (slot.data == &data && slot.animation == &animation && slot.version == version) return slot;
    // Looking up may load a sprite and so move the version on: the slot is
    // kept under the version it was asked under and looked up again next time.
    slot.data = nullptr;
    const int32_t count = animation.Length();
    // Grows only: after an animation of 12 frames one of 5 leaves 12 entries here, so readers must
    // stop at frameCount and not at the vector's size.
    if (slot.frames.size() < static_cast<size_t>(count)) slot.frames.resize(static_cast<size_t>(count));
    slot.frameCount = 0;
    for (int32_t i = 0; i < count; ++i) look_up(slot.frames[static_cast<size_t>(i)], data, animation.runtimeFrameArray[i]);
    slot.frameCount = count;
    slot.data = &data;
    slot.animation = &animation;
    slot.version = version;
    ++slot.fillings;
    return slot;
}

}  // namespace shown_frames
