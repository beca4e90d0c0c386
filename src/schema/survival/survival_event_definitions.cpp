/*
 * Defines the event types listed in KEX_SURVIVAL_EVENT_TYPES in a single source file.
 */
#include "persistence/type_definition.h"
#include "schema/survival/survival_events.h"
#include "schema/survival/survival_type_lists.h"

KEX_DEFINE_TYPES(KEX_SURVIVAL_EVENT_TYPES)
