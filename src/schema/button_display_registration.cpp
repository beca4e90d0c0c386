/*
 * Puts ButtonDisplayEnum on the reflection list and on the proto list, with one function for each,
 * from the single definition made here.
 */
#include "schema/button_display_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/button_display_enum.h"

KEX_DEFINE_TYPES(ButtonDisplayEnum)

void register_button_display_record_types()
{
    reflection::register_types<ButtonDisplayEnum>();
}

void register_button_display_proto_types()
{
    register_proto_types<ButtonDisplayEnum>();
}
