#include "schema/gameplay_config_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/action_enum.h"
#include "schema/difficulty_settings.h"
#include "schema/gameplay_config_data.h"
#include "schema/training_move_enum.h"
#include "schema/ui_event_type_enum.h"

// The family's non-generic record types and enumerations, listed once (UiEventTypeEnum and ActionEnum are
// the shared enumerations', schema/shared_enum_registration.cpp).
#define GAMEPLAY_CONFIG_FAMILY_TYPES \
    GameplayConfigData, ComboBonus_s, StoryHelp_s, CoopConfig_s, DifficultySettings, TrainingMoveEnum
KEX_DEFINE_TYPES(GAMEPLAY_CONFIG_FAMILY_TYPES)

void register_gameplay_config_record_types()
{
    reflection::register_types<GAMEPLAY_CONFIG_FAMILY_TYPES>();
}

void register_gameplay_config_proto_types()
{
    register_proto_types<GAMEPLAY_CONFIG_FAMILY_TYPES>();
}
