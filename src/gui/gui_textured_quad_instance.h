#pragma once
// GuiTexturedQuadInstance: a texture stretched over a rectangle of the
// data's size, placed by its anchor: `textureOverride` when
// `overrideTexture` is set and a texture is there, else the data's texture
// (none draws nothing). Main thread only.

#include "framework/framework_texture.h"
#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"

class GuiTexturedQuadInstance : public GuiNodeInstance {
public:
    bool overrideTexture = false;
    std::shared_ptr<fna::Texture2D> textureOverride;

    Vec2 LocalSize() const override { return static_cast<const GuiTexturedQuadData&>(*_data).size; }

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiTexturedQuadData>(data); }
};
KEX_SUBCLASS(GuiTexturedQuadInstance, GuiNodeInstance, 18)
