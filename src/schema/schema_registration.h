#pragma once
// The record families of schema/: each adds its types to the two registration
// lists, its record types to reflection (called from
// register_all_record_types(), persistence/record_types.h) and its persisted
// types to the protobuf type model (called from register_all_proto_types(),
// persistence/proto_types.h). Start-up only, on the main thread; calling one
// again changes nothing.

// Blend modes of drawn elements.
void register_blend_mode_record_types();
void register_blend_mode_proto_types();

// Input actions and button-face glyph sets.
void register_action_record_types();
void register_action_proto_types();

// Text alignments.
void register_text_align_record_types();
void register_text_align_proto_types();

// Particle emitters.
void register_feedback_record_types();
void register_feedback_proto_types();

// Fonts.
void register_font_record_types();
void register_font_proto_types();

// GUI node trees: the node root, its kinds, text nodes and cut-scenes.
void register_gui_node_record_types();
void register_gui_node_proto_types();

// GUI components: the root and the GUI value vocabulary.
void register_gui_component_record_types();
void register_gui_component_proto_types();

// GUI component kinds, one family each.
void register_gui_text_component_record_types();
void register_gui_text_component_proto_types();
void register_gui_child_list_component_record_types();
void register_gui_child_list_component_proto_types();
void register_gui_sprite_component_record_types();
void register_gui_sprite_component_proto_types();
