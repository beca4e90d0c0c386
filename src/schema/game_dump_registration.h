#pragma once
// Registration of the records a game dump holds whose families have not
// registered them yet (the replay); called once each, from
// register_all_record_types() and register_all_proto_types(). The dump
// itself is the program's record (_VuvoViduVer/MetaGame/program_record_registration.h).

void register_game_dump_record_types();
void register_game_dump_proto_types();
