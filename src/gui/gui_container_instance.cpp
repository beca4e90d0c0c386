/*
 * Runs a container's children beside their data records, paired by index through
 * matched_data_children. The base step comes first in transient_init and update, before the
 * record's children are read. When either child array is missing or the data has no children, the
 * children are skipped in binding, update and drawing alike.
 */
#include "gui/gui_container_instance.h"

#include "gui/gui_component_instance.h"

const Array<std::shared_ptr<GuiNodeData>>* GuiContainerInstance::matched_data_children() const
{
    const Array<std::shared_ptr<GuiNodeData>>& dataChildren = data().childArray;
    if (dataChildren.is_null() || dataChildren.Length() == 0) return nullptr;
    if (childArray.is_null()) return nullptr;
    return &dataChildren;
}

void GuiContainerInstance::transient_init(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::transient_init(data, parent);
    const auto* dataChildren = matched_data_children();
    if (!dataChildren) return;
    // A record shorter than the tree raises IndexOutOfRangeException here.
    for (int32_t i = 0; i < childArray.Length(); ++i) childArray[i]->transient_init((*dataChildren)[i], this);
}

void GuiContainerInstance::update(const std::shared_ptr<GuiNodeData>& data, GuiNodeInstance* parent)
{
    GuiNodeInstance::update(data, parent);
    if (const auto* dataChildren = matched_data_children())
        for (int32_t i = 0; i < childArray.Length(); ++i) childArray[i]->update((*dataChildren)[i], this);
    // Comes after the child loop because a component may set shared context in its update for the
    // subtree to read, and put the old value back here.
    if (!componentArray.is_null())
        for (const auto& component : componentArray) component->after_container_children_update();
}

void GuiContainerInstance::internal_draw(const DrawingContext_s& context)
{
    if (!matched_data_children()) return;
    for (int32_t i = childArray.Length() - 1; i >= 0; --i) childArray[i]->draw(context);
}
