/*
 * Emits the type definitions of both test records and, when called, registers them for reflection
 * and for the serializer.
 */
#include "command_holders.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"

KEX_DEFINE_TYPES(KeyframeHolder, LevelStateHolder)

void register_command_holders()
{
    reflection::register_types<KeyframeHolder, LevelStateHolder>();
    register_proto_types<KeyframeHolder, LevelStateHolder>();
}
