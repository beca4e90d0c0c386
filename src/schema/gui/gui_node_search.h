#pragma once
// find_node_in_children<T>: the first record of kind T below a GUI layout's
// node `data`, depth first in child order (pre-order); none when nothing
// matches. Reads the immutable layout only; any thread that holds it.

#include "schema/gui/gui_node_kinds.h"

#include <memory>

template <class T>
const std::shared_ptr<T> find_node_in_children(const GuiNodeData& data)
{
    const auto* container = dynamic_cast<const GuiContainerData*>(&data);
    if (!container || container->childArray.is_null()) return nullptr;
    for (const auto& child : container->childArray) {
        if (!child) continue;
        if (auto match = std::dynamic_pointer_cast<T>(child)) return match;
        if (auto found = find_node_in_children<T>(*child)) return found;
    }
    return nullptr;
}
