/*
 * Runs the registration of each gameplay record family, once for the record types and once for the
 * protobuf model. Both functions go through the same five families in the same order, so a new
 * family needs a call in each.
 */
#include "gameplay/gameplay_types.h"

#include "gameplay/characters/bt_instance_registration.h"
#include "gameplay/characters/character_record_registration.h"
#include "gameplay/characters/character_state_registration.h"
#include "gameplay/game_state_registration.h"
#include "gameplay/objects/object_instance_registration.h"

void register_all_gameplay_record_types()
{
    register_character_state_record_types();
    register_bt_instance_record_types();
    register_character_runtime_record_types();
    register_object_instance_record_types();
    register_game_state_record_types();
}

void register_all_gameplay_proto_types()
{
    register_character_state_proto_types();
    register_bt_instance_proto_types();
    register_character_runtime_proto_types();
    register_object_instance_proto_types();
    register_game_state_proto_types();
}
