#pragma once
// The behaviour-tree instance family's part of the gameplay registration
// lists: the abstract instance, its 27 kinds and the node result
// enumeration. Called from register_all_gameplay_record_types() and
// register_all_gameplay_proto_types() (gameplay/gameplay_types.h).

void register_bt_instance_record_types();
void register_bt_instance_proto_types();
