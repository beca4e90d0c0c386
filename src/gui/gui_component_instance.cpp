/*
 * Answers whether a component is hidden by climbing its node's parent chain, and holds the shared
 * empty child array and the kind-mismatch throw that the binding template calls.
 */
#include "gui/gui_component_instance.h"

#include "gui/kind_name.h"

bool GuiComponentInstance::IsHidden() const
{
    for (const GuiNodeInstance* node = _parent; node; node = node->_parent)
        if (node->_isHidden) return true;
    return false;
}

const GuiComponentInstance::NodeArray& GuiComponentInstance::emptyChildArray()
{
    static const NodeArray empty(0);
    return empty;
}

void throw_component_record_of_another_kind(const GuiComponentData& data, const std::type_info& wanted)
{
    throw InvalidCastException("Unable to cast object of type '" + kind_name(typeid(data)) + "' to type '" +
                               kind_name(wanted) + "'.");
}
