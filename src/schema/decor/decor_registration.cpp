/*
 * Passes one macro list of decor types to three uses: the type definitions made at file scope, the
 * reflection registration and the proto registration. Both functions expand the whole list, so a
 * type added to it reaches all three. DecorData also gets its member marks, in the record step
 * only.
 */
#include "schema/decor/decor_registration.h"

#include "persistence/member_marks.h"
#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/decor/decor_condition.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor/decor_modifiers.h"
#include "schema/decor/decor_object.h"
#include "schema/decor/decor_sprite_animations.h"
#include "schema/decor_data.h"

// Nested classes and enums are entries of their own beside the class that holds them. The macro
// expands where it is used, so the headers above have to declare every name in it.
#define KEX_DECOR_TYPES \
    DecorCondition, DecorZoneEnum, DecorData, DecorObject, DecorObject::Group, DecorObject::Sprite, \
    DecorObject::Sprite::ReflectionStyleEnum, DecorObject::SpriteAnimation, DecorObject::Scroller, DecorObject::Light, \
    DecorObject::Zone, DecorObject::Emitter, DecorObject::Sound, DecorModifier, DecorModifier::Visibilty, \
    DecorModifier::Visibilty::NameAndStep_s, DecorModifier::Survival, DecorModifier::Survival::ExclusionGroup, \
    DecorModifier::Displacement, DecorModifier::Displacement::MotionData, DecorModifier::Elevator, \
    DecorModifier::ScrollerSpeed, DecorModifier::MusicSyncEvent, DecorModifier::SelfVisibilty, \
    DecorModifier::BlinkSmoothColor, DecorSpriteAnimation, DecorSpriteAnimation::Scroll, DecorSpriteAnimation::Blink, \
    DecorSpriteAnimation::Blink::BlinkTypeEnum, DecorSpriteAnimation::BlinkSmooth, DecorSpriteAnimation::Rotate, \
    DecorSpriteAnimation::Quake, DecorSpriteAnimation::Quake::QuakeTypeEnum, DecorSpriteAnimation::BlinkSmoothColor, \
    DecorSpriteAnimation::BackAndForth, DecorInstance, DecorObjectInstance, DecorObjectInstance::Sprite, \
    DecorComponentInstance

KEX_DEFINE_TYPES(KEX_DECOR_TYPES)

void register_decor_record_types()
{
    reflection::register_types<KEX_DECOR_TYPES>();
    // The marks are tied to DecorData alone and so stay outside the shared list.
    register_member_marks<DecorData>();
}

void register_decor_proto_types()
{
    register_proto_types<KEX_DECOR_TYPES>();
}
