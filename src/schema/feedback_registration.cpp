/*
 * Feeds one type list to the definitions, to reflection and to the protobuf model, so a type added
 * to the list reaches all three. It spans the feedback itself and the rumble, particle and screen
 * effect types its fields lead to.
 */
#include "schema/feedback_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/feedback_data.h"

// ControllerRumbleData itself is an asset kind, registered with the others
// (persistence/asset_registration.cpp).
#define KEX_FEEDBACK_TYPES                                                                                        \
    ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum, AnimatedParticlesManager::FadeEnum,    \
        AnimatedParticlesManager::BlendEnum, AnimatedParticlesManager::BehaviorEnum,                              \
        ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s, ParticleEmitterData::Particle_s, \
        ParticleEmitterData, ParticleEmitterInstance_s, AnimatedSpriteEffectData, FullScreenEffectData, FullScreenEffectData::shakeStyle,    \
        FullScreenEffectData::zoomStyle, FeedbackData

// Nested types need entries of their own: ParticleEmitterData stands in the list beside its
// Emitter_s, Particle_s and EmitterRateAnimaEnum.
KEX_DEFINE_TYPES(KEX_FEEDBACK_TYPES)

void register_feedback_record_types()
{
    reflection::register_types<KEX_FEEDBACK_TYPES>();
}

void register_feedback_proto_types()
{
    register_proto_types<KEX_FEEDBACK_TYPES>();
}
