#pragma once
// The behaviour-tree family's part of the two registration lists: the abstract node, its 27 kinds and
// the enumerations of the kinds. register_bt_node_record_types() is called from
// register_all_record_types() (persistence/record_types.h), register_bt_node_proto_types() from
// register_all_proto_types() (persistence/proto_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_bt_node_record_types();
void register_bt_node_proto_types();
