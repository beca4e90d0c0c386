#pragma once
// GuiQuadInstance: a rectangle of the data's size filled with the context's
// colour (the global assets' blank texture), placed by its anchor. Main
// thread only.

#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"

class GuiQuadInstance : public GuiNodeInstance {
public:
    Vec2 LocalSize() const override { return static_cast<const GuiQuadData&>(*_data).size; }

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiQuadData>(data); }
};
KEX_SUBCLASS(GuiQuadInstance, GuiNodeInstance, 15)
