#include "schema/commands/command_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/commands/command_kinds.h"
#include "schema/commands/command_type_lists.h"

// The root's own descriptors; each group of kinds defines its descriptors in
// its own file (`*_command_definitions.cpp`). Registration takes the root
// first, then the groups.
KEX_DEFINE_TYPES(KEX_COMMAND_ROOT_TYPES)

void register_command_record_types()
{
    reflection::register_types<KEX_COMMAND_TYPES>();
}

void register_command_proto_types()
{
    register_proto_types<KEX_COMMAND_TYPES>();
}
