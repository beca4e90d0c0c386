#pragma once
// GuiMapMarkerInstance: one stage's marker on the story map. In a story or
// challenge run the run's stage is the current marker (the `current`
// sprite, bouncing on the wall clock), the stages up to it are reached
// (`visited`, with the stage number drawn over them) and the rest are not
// (`notVisited`, half opaque); on the stage selection screen the save
// game's unlocked stages are the reached ones. Outside such a run, stage 0
// is current and no stage is reached. The stage number is a text node of
// the record's `textData`, drawn relative to the marker's top-left. A
// bounce that comes out as no number (a bounce frequency of 0) leaves the
// marker at rest. Nothing is updated or drawn while the parent is hidden.
// Its size is the size of the sprite last drawn.
//
// Main thread only; a steady draw allocates nothing.

#include "core/record.h"
#include "core/vec2.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "schema/gui/gui_node_kinds.h"

#include <memory>

class GuiMapMarkerInstance : public GuiNodeInstance {
public:
    Vec2 lastSize;
    // Made at the first update; no components and no parent.
    std::shared_ptr<GuiTextInstance> stageNumber;

    const GuiMapMarkerData& Data() const { return static_cast<const GuiMapMarkerData&>(*_data); }
    Vec2 LocalSize() const override { return lastSize; }
    void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;

protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiMapMarkerData>(data); }
    void internal_draw(const DrawingContext_s& context) override;
};
KEX_SUBCLASS(GuiMapMarkerInstance, GuiNodeInstance, 21)
