#include "gui/gui_types.h"

#include "gui/gui_component_instances.h"
#include "gui/gui_instance_type_lists.h"
#include "gui/gui_node_kind_instances.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

// The node instances' descriptors; the component instances define theirs in
// the gui_*component_instance_definitions.cpp files, one per group of kinds.
KEX_DEFINE_TYPES(KEX_GUI_NODE_INSTANCE_TYPES)

void register_gui_record_types()
{
    reflection::register_types<KEX_GUI_INSTANCE_TYPES>();
}

void register_gui_proto_types()
{
    register_proto_types<KEX_GUI_INSTANCE_TYPES>();
}
