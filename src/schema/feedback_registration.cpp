#include "schema/feedback_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/feedback_data.h"

// ControllerRumbleData itself is an asset kind, registered with the others
// (persistence/asset_registration.cpp).
KEX_DEFINE_TYPES(ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum,
                 AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                 ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                 ParticleEmitterData::Particle_s, ParticleEmitterData)

void register_feedback_record_types()
{
    reflection::register_types<ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum,
                               AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                               ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                               ParticleEmitterData::Particle_s, ParticleEmitterData>();
}

void register_feedback_proto_types()
{
    register_proto_types<ControllerRumbleData::Rumble, ControllerRumbleData::Rumble::ShapeEnum,
                         AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                         ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                         ParticleEmitterData::Particle_s, ParticleEmitterData>();
}
