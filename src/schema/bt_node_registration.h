#pragma once
// The behaviour-tree family's part of the two registration lists: the abstract node, its 27 kinds and
// the enumerations of the kinds. register_bt_node_record_types() is called from
// register_schema_record_types() (schema/schema_types.h), register_bt_node_proto_types() from
// register_schema_proto_types() (schema/schema_types.h). Start-up only, on the main thread; calling
// either again does nothing new.

void register_bt_node_record_types();
void register_bt_node_proto_types();
