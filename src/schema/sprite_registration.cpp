/*
 * Defines the sprite types and registers ten of them through one macro, which feeds their
 * definition and both registration calls. A type added to the macro therefore reaches all three
 * places together.
 */
#include "schema/sprite_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/sprite_data.h"
#include "schema/sprite_drawer_data.h"
#include "schema/sprite_effect_enum.h"

// SpriteData, AnimatedSpriteData and SpriteDrawerData are asset kinds, registered with
// the others (persistence/asset_registration.cpp), though defined here.
KEX_DEFINE_TYPES(SpriteData, AnimatedSpriteData, SpriteDrawerData)

#define SPRITE_FAMILY_TYPES \
    SpriteEffectEnum, SpriteData::PixelStyleEnum, SpriteData::Quad_s, AnimatedSpriteData::SpriteDrawingCommand_s, \
    AnimatedSpriteData::GrabDummy_s, AnimatedSpriteData::WeaponDummy_s, AnimatedSpriteData::RuntimeFrame_s, \
    AnimatedSpriteData::Box_s, AnimatedSpriteData::SpriteReplace_s, AnimatedSpriteData::Animation
KEX_DEFINE_TYPES(SPRITE_FAMILY_TYPES)

void register_sprite_record_types()
{
    // The macro expands into template arguments here, so it must stay a plain comma-separated list
    // without a trailing comma.
    reflection::register_types<SPRITE_FAMILY_TYPES>();
}

void register_sprite_proto_types()
{
    register_proto_types<SPRITE_FAMILY_TYPES>();
}
