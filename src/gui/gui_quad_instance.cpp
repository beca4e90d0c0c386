#include "gui/gui_quad_instance.h"

#include "gui/gui_context.h"
#include "gui/quad_rectangle.h"
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

namespace {

// The global assets' blank texture, looked up again only when the asset cache changed.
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

}  // namespace

void GuiQuadInstance::internal_draw(DrawingContext_s context)
{
    const std::shared_ptr<fna::Texture2D>& blank = blank_texture();
    if (!blank) return;
    const auto& data = static_cast<const GuiQuadData&>(*_data);
    gui_context::spriteBatch->Draw(blank, quad_rectangle(context, data.size, data.anchor), context.ColorPremultiplied());
}
