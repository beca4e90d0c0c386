#pragma once
// GuiContainerInstance: the node kind that holds children (one per data
// child, made with the tree) and gives a layout its size (the data's
// `localSize`). Its update runs its components, then each child in order,
// then its components' after-children hooks (even without children); its
// drawing draws the children last to first, so the first child ends on top.
// Main thread only.

#include "gui/gui_node_instance.h"
#include "schema/gui/gui_node_kinds.h"

class GuiContainerInstance : public GuiNodeInstance {
public:
    Array<std::shared_ptr<GuiNodeInstance>> childArray;

    Vec2 LocalSize() const override { return data().localSize; }
    void transient_init(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;
    void update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent) override;
    const Array<std::shared_ptr<GuiNodeInstance>>* Children() const override { return &childArray; }

protected:
    void internal_draw(const DrawingContext_s& context) override;
    bool shows(const GuiNodeData& data) const override { return shows_kind<GuiContainerData>(data); }

private:
    const GuiContainerData& data() const { return static_cast<const GuiContainerData&>(*_data); }
    // The data's children when there are some and this container has children too.
    const Array<std::shared_ptr<GuiNodeData>>* matched_data_children() const;
};
KEX_SUBCLASS(GuiContainerInstance, GuiNodeInstance, 1,
    KEX_FIELD(1, childArray))
