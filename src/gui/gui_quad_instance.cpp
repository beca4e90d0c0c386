/*
 * Fills the quad's rectangle by stretching the blank texture over it, tinted with the context's
 * premultiplied colour.
 */
#include "gui/gui_quad_instance.h"

#include "gui/blank_texture.h"
#include "gui/gui_context.h"
#include "gui/quad_rectangle.h"

void GuiQuadInstance::internal_draw(const DrawingContext_s& context)
{
    const std::shared_ptr<fna::Texture2D>& blank = blank_texture();
    // Without the blank texture nothing is drawn.
    if (!blank) return;
    const auto& data = static_cast<const GuiQuadData&>(*_data);
    gui_context::spriteBatch->Draw(blank, quad_rectangle(context, data.size, data.anchor), context.ColorPremultiplied());
}
