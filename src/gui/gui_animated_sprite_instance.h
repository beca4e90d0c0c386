#pragma once
// GuiAnimatedSpriteInstance: plays the data's animation of an animated
// sprite in a loop, from `_animatedSpriteDataOverride` when that names a
// path, else from the data's reference. The sprite is made again whenever
// the path changes (starting the animation over) and advances one frame per
// draw of the node, not per update. It is drawn at the draw position with
// the node's `_scale` counted a second time (the node draw counted it once);
// its size is zero, so the anchor moves nothing. Main thread only.

#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"
#include "sprites/animated_sprite.h"

class GuiAnimatedSpriteInstance : public GuiNodeInstance {
public:
    std::shared_ptr<AnimatedSprite> _animatedSprite;
    AssetRef_s<AnimatedSpriteData> _animatedSpriteDataOverride;

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiAnimatedSpriteData>(data); }
};
KEX_SUBCLASS(GuiAnimatedSpriteInstance, GuiNodeInstance, 17)
