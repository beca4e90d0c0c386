/*
 * Forwards both registration steps to the animated sprite's functions, keeping no state itself.
 */
#include "render/render_types.h"

#include "sprites/animated_sprite_registration.h"

void register_all_render_record_types()
{
    register_animated_sprite_record_types();
}

void register_all_render_proto_types()
{
    register_animated_sprite_proto_types();
}
