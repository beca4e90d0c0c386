/*
 * Defines three enumerations shared between record families and registers the same three with
 * reflection and with the protobuf type model.
 */
#include "schema/shared_enum_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/blend_mode_enum.h"
#include "schema/leaderboard_type_enum.h"
#include "schema/ui_event_type_enum.h"

// An enumeration added here must also be added to both calls below.
KEX_DEFINE_TYPES(BlendModeEnum, UiEventTypeEnum, platform::LeaderboardTypeEnum)

void register_shared_enum_record_types()
{
    reflection::register_types<BlendModeEnum, UiEventTypeEnum, platform::LeaderboardTypeEnum>();
}

void register_shared_enum_proto_types()
{
    register_proto_types<BlendModeEnum, UiEventTypeEnum, platform::LeaderboardTypeEnum>();
}
