#pragma once
// GuiSprite2sInstance: the data's sprite (never `_sprite`) stretched in two
// slices cut at the data's `slicePos`, narrower as the fill end shrinks:
// stretch = (noStretchExtra + (1 - noStretchExtra) x _fillXmax) x baseStretch;
// below 1 it draws the slice path with the amount 1 - stretch, else plainly.
// No anchor, offset or fill edges. Main thread only.

#include "gui/gui_sprite_instance.h"

class GuiSprite2sInstance : public GuiSpriteInstance {
protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiSprite2sData>(data); }
};
KEX_SUBCLASS(GuiSprite2sInstance, GuiSpriteInstance, 11)
