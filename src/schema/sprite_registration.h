#pragma once
// Registration of the sprite family's record types (sprite_data.h,
// sprite_drawer_data.h, sprite_effect_enum.h) with reflection and with the
// protobuf type model; called once each, from register_schema_record_types() and
// register_schema_proto_types().

void register_sprite_record_types();
void register_sprite_proto_types();
