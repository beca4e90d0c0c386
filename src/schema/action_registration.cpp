/*
 * Registers the same two enums through separate entry points, one for reflection and one for proto
 * types; neither calls the other.
 */
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/action_enum.h"
#include "schema/schema_registration.h"

KEX_DEFINE_TYPES(ActionEnum, ButtonDisplayEnum)

void register_action_record_types()
{
    reflection::register_types<ActionEnum, ButtonDisplayEnum>();
}

void register_action_proto_types()
{
    register_proto_types<ActionEnum, ButtonDisplayEnum>();
}
