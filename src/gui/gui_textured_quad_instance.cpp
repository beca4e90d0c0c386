/*
 * Adds at most one stretched quad to the shared sprite batch, which must already be begun, tinted
 * with the context's premultiplied colour.
 */
#include "gui/gui_textured_quad_instance.h"

#include "gui/gui_context.h"
#include "gui/quad_rectangle.h"
#include "persistence/asset_ref_report.h"

void GuiTexturedQuadInstance::internal_draw(const DrawingContext_s& context)
{
    auto& data = static_cast<GuiTexturedQuadData&>(*_data);
    std::shared_ptr<fna::Texture2D> texture;
    if (overrideTexture && textureOverride) {
        texture = textureOverride;
    } else if (const std::shared_ptr<TextureProxy> proxy = asset_ref_report::get_or_report(data.textureRef)) {
        texture = proxy->texture;
    }
    // Reached both when the reference gives no proxy and when the proxy holds no texture.
    if (!texture) return;
    gui_context::spriteBatch->Draw(texture, quad_rectangle(context, data.size, data.anchor),
                                   context.ColorPremultiplied());
}
