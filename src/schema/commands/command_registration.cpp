#include "schema/commands/command_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/function_data.h"

KEX_DEFINE_TYPES(FunctionData)

void register_command_record_types()
{
    reflection::register_types<FunctionData>();
}

void register_command_proto_types()
{
    register_proto_types<FunctionData>();
}
