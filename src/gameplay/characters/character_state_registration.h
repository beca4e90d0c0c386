#pragma once
// The character state family's part of the gameplay registration lists: the
// abstract state, its fifteen kinds and the four kinds of GroundHitState.
// Called from register_all_gameplay_record_types() and
// register_all_gameplay_proto_types() (gameplay/gameplay_types.h).

void register_character_state_record_types();
void register_character_state_proto_types();
