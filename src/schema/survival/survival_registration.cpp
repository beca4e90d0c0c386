#include "schema/survival/survival_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/survival/survival_campaign.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival/survival_events.h"
#include "schema/survival/survival_type_lists.h"

// The campaign's descriptors; the events and the configuration define theirs
// in their own files (`survival_*_definitions.cpp`).
KEX_DEFINE_TYPES(KEX_SURVIVAL_CAMPAIGN_TYPES)

void register_survival_record_types()
{
    reflection::register_types<KEX_SURVIVAL_TYPES>();
}

void register_survival_proto_types()
{
    register_proto_types<KEX_SURVIVAL_TYPES>();
}
