#pragma once
// Enumerations of the meta-game and settings records that other families
// hold (button-face glyph sets, leaderboard lists):
// register_meta_game_enum_record_types() is called from
// register_all_record_types() (persistence/record_types.h),
// register_meta_game_enum_proto_types() from register_all_proto_types()
// (persistence/proto_types.h). Start-up only; calling either again changes nothing.

void register_meta_game_enum_record_types();
void register_meta_game_enum_proto_types();
