#include "gui/gui_quad_instance.h"

#include "gui/gui_context.h"
#include "gui/quad_rectangle.h"
#include "schema/main_root_content.h"

void GuiQuadInstance::internal_draw(DrawingContext_s context)
{
    const std::shared_ptr<TextureProxy> blank = main_::get_Globals()->blankTexture.get();
    if (!blank || !blank->texture) return;
    const auto& data = static_cast<const GuiQuadData&>(*_data);
    gui_context::spriteBatch->Draw(blank->texture, quad_rectangle(context, data.size, data.anchor),
                                   context.ColorPremultiplied());
}
