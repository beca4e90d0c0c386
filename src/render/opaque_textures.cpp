/*
 * Answers whether a texture is opaque from a static list of earlier verdicts, found by the
 * texture's address. A verdict counts only while its owner is alive and the content version is
 * unchanged; otherwise every_alpha_full reads the bytes again.
 */
#include "render/opaque_textures.h"

#include "framework/framework_render_target.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace opaque_textures {

namespace {

// The raw pointer is only compared, never followed; the weak owner lets the texture be freed while
// its entry remains.
struct Known {
    const fna::Texture2D* texture = nullptr;
    std::weak_ptr<fna::Texture2D> owner;  // expired: the address may name another texture now
    uint64_t version = 0;
    bool opaque = false;
};

bool every_alpha_full(const fna::Texture2D& texture)
{
    // Only one level: reading a level content never set would fill it with zeros.
    if (texture.Format() != fna::SurfaceFormat::Color || texture.IsDisposed() || texture.LevelCount() != 1) return false;
    if (dynamic_cast<const fna::RenderTarget2D*>(&texture) != nullptr) return false;
    const std::span<const uint8_t> bytes = texture.level_bytes(0);
    // Alpha is the fourth byte of each four-byte texel, so offsets 3, 7, 11 and on are read,
    // stopping at the first below 255.
    for (size_t i = 3; i < bytes.size(); i += 4)
        if (bytes[i] != 255) return false;
    return true;
}

}  // namespace

bool is_opaque(const std::shared_ptr<fna::Texture2D>& texture)
{
    if (!texture) return false;
    static std::vector<Known> known;
    const auto found = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.texture == texture.get(); });
    if (found != known.end() && !found->owner.expired() && found->version == texture->content_version()) return found->opaque;
    if (found == known.end()) std::erase_if(known, [](const Known& k) { return k.owner.expired(); });
    Known& entry = found != known.end() ? *found : known.emplace_back();
    entry = {texture.get(), texture, texture->content_version(), every_alpha_full(*texture)};
    return entry.opaque;
}

}  // namespace opaque_textures
