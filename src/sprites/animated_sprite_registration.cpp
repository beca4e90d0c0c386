/*
 * Feeds one macro list to the type definitions, the record registration and the proto
 * registration, so that a type added to the list reaches all three and they cannot drift apart.
 */
#include "sprites/animated_sprite_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "sprites/animated_sprite.h"

// The family's non-generic record types, listed once.
#define ANIMATED_SPRITE_FAMILY_TYPES \
    AnimatedSprite, AnimatedSprite::AnimationMode, AnimatedSprite::FeedbackInstance_s
KEX_DEFINE_TYPES(ANIMATED_SPRITE_FAMILY_TYPES)

void register_animated_sprite_record_types()
{
    reflection::register_types<ANIMATED_SPRITE_FAMILY_TYPES>();
}

void register_animated_sprite_proto_types()
{
    register_proto_types<ANIMATED_SPRITE_FAMILY_TYPES>();
}
