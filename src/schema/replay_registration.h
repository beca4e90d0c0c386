#pragma once
// Registration of the replay family (the replay record, a player's input
// list, an online frame's counters); called once each, from
// register_schema_record_types() and register_schema_proto_types().

void register_replay_record_types();
void register_replay_proto_types();
