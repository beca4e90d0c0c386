/*
 * Defines the descriptors of the flow and condition kinds, which command_registration.cpp
 * registers through KEX_COMMAND_TYPES.
 */
#include "persistence/type_definition.h"
#include "schema/commands/flow_commands.h"
#include "schema/commands/command_type_lists.h"

KEX_DEFINE_TYPES(KEX_COMMAND_FLOW_TYPES)
