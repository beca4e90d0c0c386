#pragma once
// GuiImageSpinnerInstance: a selector's strip of images, the selected one
// (the current menu entry's value, else the last one) drawn highlighted,
// with a window of `displayCount` images kept around the selection and
// never reaching past the last image. Only as many images exist as the
// shorter of the normal and highlighted arrays holds. Nothing is updated or
// drawn while the parent is hidden. Its size is the strip's.
//
// Main thread only; allocates nothing.

#include "core/record.h"
#include "core/vec2.h"
#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"

class GuiImageSpinnerInstance : public GuiNodeInstance {
public:
    // The selected image.
    int32_t index = 0;
    // Images shown.
    int32_t count = 0;
    // The first image shown.
    int32_t _first = 0;
    Vec2 lastSize;

    Vec2 LocalSize() const override { return lastSize; }
    void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;

protected:
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiImageSpinnerData>(data); }
    void internal_draw(const DrawingContext_s& context) override;

private:
    // The image at window position i, highlighted when it is the selection.
    std::shared_ptr<SpriteData> image_at(int32_t i) const;
};
KEX_SUBCLASS(GuiImageSpinnerInstance, GuiNodeInstance, 22)
