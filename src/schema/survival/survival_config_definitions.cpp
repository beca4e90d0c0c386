/*
 * Defines the configuration types listed in KEX_SURVIVAL_CONFIG_TYPES in a single source file.
 */
#include "persistence/type_definition.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival/survival_type_lists.h"

KEX_DEFINE_TYPES(KEX_SURVIVAL_CONFIG_TYPES)
