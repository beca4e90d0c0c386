#pragma once
// The animated sprite family's part of the render registration lists: the
// run-time sprite, its feedback instance and its play mode. Called from register_all_render_record_types()
// and register_all_render_proto_types() (render/render_types.h).

void register_animated_sprite_record_types();
void register_animated_sprite_proto_types();
