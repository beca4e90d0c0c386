#pragma once
// GuiSpriteInstance: draws one sprite at the node's anchor, three ways: a
// horizontal part of it with a slanted edge (`_fillXmin`/`_fillXmax`,
// `_fillSkew`), through the rotating-alpha shader (`_rotatingAlpha`), or
// plainly, turned by the node's `_rotation` a second time (the node draw
// has added it once already, so the sprite turns by twice its own rotation
// while its subtree turns once). `_sprite` replaces the data's sprite and
// its size; `_offset` moves it by a fraction of its width and by pixels,
// whatever the scale. Components and set_child_sprite change these fields;
// they keep their values from update to update. A sprite that resolves to
// nothing draws nothing. The data's sprite is resolved again only when the
// asset cache or the bound record changed. Main thread only.

#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"

class GuiSpriteInstance : public GuiNodeInstance {
public:
    float _fillXmin = 0.0f;
    float _fillXmax = 1.0f;
    float _fillSkew = 1.0f;
    bool _rotatingAlpha = false;
    Vec2 _offset;
    std::shared_ptr<SpriteData> _sprite;

    // `_sprite`, else the sprite the data names (none when it resolves to nothing).
    std::shared_ptr<SpriteData> Sprite() const;
    Vec2 LocalSize() const override;

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiSpriteData>(data); }
    GuiSpriteData& data() const { return static_cast<GuiSpriteData&>(*_data); }
    // The sprite the data names, kept while the asset cache's version and the record hold.
    const std::shared_ptr<SpriteData>& data_sprite() const;

private:
    mutable std::shared_ptr<SpriteData> _resolvedSprite;
    mutable uint32_t _resolvedVersion = 0;
    mutable const GuiNodeData* _resolvedFor = nullptr;
};
KEX_SUBCLASS(GuiSpriteInstance, GuiNodeInstance, 2)
