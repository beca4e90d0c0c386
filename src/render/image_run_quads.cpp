#include "render/image_run_quads.h"

#include "persistence/asset_cache.h"
#include "persistence/asset_ref_report.h"
#include "persistence/texture_proxy.h"

#include <array>
#include <cstdint>

namespace {

constexpr size_t slotCount = 1024;  // a power of two

struct Slot {
    const SpriteData* image = nullptr;
    uint32_t version = 0;
    std::vector<SpriteQuadRun::Quad> quads;
};

}  // namespace

namespace image_run_quads {

const std::vector<SpriteQuadRun::Quad>& of(SpriteData& image)
{
    static std::array<Slot, slotCount> slots;
    const auto key = reinterpret_cast<uintptr_t>(&image);
    Slot& slot = slots[static_cast<size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 40) & (slotCount - 1)];
    const uint32_t version = asset_cache::get_assetByIdVersion();
    if (slot.image == &image && slot.version == version) return slot.quads;
    // Resolving a texture may load it and move the version on: the slot is
    // kept under the version it was asked under and filled again next time.
    slot.image = nullptr;
    slot.quads.clear();
    if (!image.quadArray.is_null())
        for (SpriteData::Quad_s& quad : image.quadArray) {
            const std::shared_ptr<TextureProxy> proxy = asset_ref_report::get_or_report(quad.texture);
            slot.quads.push_back(SpriteQuadRun::quad_of(image, quad, proxy ? proxy->texture : nullptr));
        }
    slot.image = &image;
    slot.version = version;
    return slot.quads;
}

}  // namespace image_run_quads
