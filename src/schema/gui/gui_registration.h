#pragma once
// The GUI record families, each registered by its own pair: the ..._record_types
// functions are called from register_schema_record_types()
// (persistence/record_types.h), the ..._proto_types functions from
// register_schema_proto_types() (schema/schema_types.h). Start-up only;
// calling one again changes nothing.

// Node trees: the node root, its kinds, text nodes and cut-scenes.
void register_gui_node_record_types();
void register_gui_node_proto_types();

// The component root and the GUI value vocabulary.
void register_gui_component_record_types();
void register_gui_component_proto_types();

// Component kinds, one family each.
void register_gui_text_component_record_types();
void register_gui_text_component_proto_types();
void register_gui_child_list_component_record_types();
void register_gui_child_list_component_proto_types();
void register_gui_sprite_component_record_types();
void register_gui_sprite_component_proto_types();
void register_gui_visibility_component_record_types();
void register_gui_visibility_component_proto_types();
void register_gui_color_component_record_types();
void register_gui_color_component_proto_types();
void register_gui_blink_component_record_types();
void register_gui_blink_component_proto_types();
void register_gui_motion_component_record_types();
void register_gui_motion_component_proto_types();
void register_gui_placement_component_record_types();
void register_gui_placement_component_proto_types();
