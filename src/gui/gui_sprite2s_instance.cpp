/*
 * Draws the data's sprite whole, or through the slice path when the fill end leaves it narrower
 * than full width.
 */
#include "gui/gui_sprite2s_instance.h"

#include "gui/gui_context.h"

void GuiSprite2sInstance::internal_draw(const DrawingContext_s& context)
{
    auto& sliced = static_cast<GuiSprite2sData&>(data());
    const std::shared_ptr<SpriteData>& sprite = data_sprite();
    if (!sprite) return;
    // With noStretchExtra 0.2, _fillXmax 0.5 and baseStretch 1, stretch is 0.2 + 0.8 x 0.5 = 0.6,
    // so the slice amount is 0.4.
    const float stretch = (sliced.noStretchExtra + (1.0f - sliced.noStretchExtra) * _fillXmax) * sliced.baseStretch;
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    const Color_s color = context.ColorPremultiplied();
    if (stretch < 1.0f)
        sprite->gui_draw_slice(batch, context.DrawPosition(), context.scale, color, sliced.slicePos, 1.0f - stretch);
    else
        sprite->gui_draw(batch, context.DrawPosition(), context.scale, color);
}
