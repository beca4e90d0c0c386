/*
 * Defines the reflected type of BlendModeEnum and registers it in two separate steps, one for
 * reflection and one for proto.
 */
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/blend_mode_enum.h"
#include "schema/schema_registration.h"

KEX_DEFINE_TYPES(BlendModeEnum)

void register_blend_mode_record_types()
{
    reflection::register_types<BlendModeEnum>();
}

void register_blend_mode_proto_types()
{
    register_proto_types<BlendModeEnum>();
}
