#include "schema/feedback_registration.h"

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "persistence/type_definition.h"
#include "schema/feedback_data.h"

KEX_DEFINE_TYPES(AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                 ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                 ParticleEmitterData::Particle_s, ParticleEmitterData)

void register_feedback_record_types()
{
    reflection::register_types<AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                               ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                               ParticleEmitterData::Particle_s, ParticleEmitterData>();
}

void register_feedback_proto_types()
{
    register_proto_types<AnimatedParticlesManager::FadeEnum, AnimatedParticlesManager::BehaviorEnum,
                         ParticleEmitterData::EmitterRateAnimaEnum, ParticleEmitterData::Emitter_s,
                         ParticleEmitterData::Particle_s, ParticleEmitterData>();
}
