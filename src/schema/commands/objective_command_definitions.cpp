/*
 * Applies the type-definition macro to the list of objective command types.
 */
#include "persistence/type_definition.h"
#include "schema/commands/objective_commands.h"
#include "schema/commands/command_type_lists.h"

KEX_DEFINE_TYPES(KEX_COMMAND_OBJECTIVE_TYPES)
