/*
 * Defines the component root record and the GUI value enum, then hands the same pair to record
 * registration and to message registration through separate functions.
 */
#include "schema/gui/gui_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"

KEX_DEFINE_TYPES(GuiComponentData, GuiValueEnum)

void register_gui_component_record_types()
{
    reflection::register_types<GuiComponentData, GuiValueEnum>();
}

void register_gui_component_proto_types()
{
    register_proto_types<GuiComponentData, GuiValueEnum>();
}
