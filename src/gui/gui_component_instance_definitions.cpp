/*
 * Expands the component instance type list into the kinds' type definitions.
 */
#include "persistence/type_definition.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_instance_type_lists.h"

KEX_DEFINE_TYPES(KEX_GUI_COMPONENT_INSTANCE_TYPES)
