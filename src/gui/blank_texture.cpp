/*
 * Keeps a per-thread copy of the texture pointer and refreshes it when the cache version moves;
 * while that copy is null, each call looks again.
 */
#include "gui/blank_texture.h"

#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

const std::shared_ptr<fna::Texture2D>& blank_texture()
{
    thread_local uint32_t version = 0;
    thread_local std::shared_ptr<fna::Texture2D> texture;
    const uint32_t now = asset_cache::get_assetByIdVersion();
    if (now != version || !texture) {
        const std::shared_ptr<TextureProxy> blank = main_::get_Globals()->blankTexture.get();
        texture = blank ? blank->texture : nullptr;
        version = now;
    }
    return texture;
}
