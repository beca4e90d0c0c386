#pragma once
// Feedbacks, controller rumbles and particle emitters; with the sprite effect
// and the full-screen effect (their own headers) the whole record family of
// what the game plays for one event.
//
// FeedbackData: a feedback asset, bundling a sound event, up to three
// rumbles, a front and a back particle, a sprite effect for the source and
// one for the receiver, a full-screen effect and a particle emitter. Null
// text and records are left out of the stored form; references are always
// written. Immutable once read, like every data asset.
//
// ControllerRumbleData: a rumble asset (or a rumble inline in a feedback).
// Its one rumble drives the two motors of a pad: the "fat", low-frequency
// (left) one and the "thin", high-frequency (right) one, each for a number of
// 1/60 s ticks at an intensity from 0 to 1, shaped by an envelope. A new
// record holds a rumble with every member 0.
//
// ParticleEmitterData: the emitter and particle settings that a feedback, a
// decor emitter or a GUI emitter node carries, persisted as two value records
// (fields 100 and 101, always written). Defaults are the constructors' values.
// Its emission (a burst, or continuously over time into a pool) is
// presentation, defined with the pools in src/render/particle_emitter.cpp.
// Emission never hangs on odd data: nothing is emitted while a rate needs a
// positive duration that the record lacks, and one call emits at most a
// pool's worth of particles.
//
// ParticleEmitterInstance_s: what one emitting object carries between calls
// (the fraction of a particle not yet emitted, the pool to fill). Stored as
// an empty message: a game dump keeps no emission in progress.

#include "core/bounding_box2d.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/animated_sprite_effect_data.h"
#include "schema/full_screen_effect_data.h"
#include "schema/particle_vocabulary.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

class ControllerRumbleData {
public:
    class Rumble {
    public:
        // count is a bound, accepted in data.
        enum class ShapeEnum : int32_t { normal = 0, rampUp = 1, rampDown = 2, rampUpDown = 3, count = 4 };

        int32_t fatDuration = 0;
        float fatIntensity = 0;
        ShapeEnum fatShape = ShapeEnum::normal;
        int32_t thinDuration = 0;
        float thinIntensity = 0;
        ShapeEnum thinShape = ShapeEnum::normal;
    };

    std::shared_ptr<Rumble> defaultRumble = std::make_shared<Rumble>();
};

KEX_ENUM(ControllerRumbleData::Rumble::ShapeEnum, normal, rampUp, rampDown, rampUpDown, count)
KEX_CLASS(ControllerRumbleData::Rumble,
    KEX_FIELD(1, fatDuration),
    KEX_FIELD(2, fatIntensity),
    KEX_FIELD(3, thinIntensity),
    KEX_FIELD(4, fatShape),
    KEX_FIELD(5, thinDuration),
    KEX_FIELD(6, thinShape))
KEX_CLASS(ControllerRumbleData,
    KEX_FIELD(1, defaultRumble),
    KEX_PROTO_ROOT)

struct ParticleEmitterInstance_s {
    float leftToEmit = 0;
    AnimatedParticlesManager* particlesManager = nullptr;  // not owned; none: the view's decor pool
};
KEX_STRUCT(ParticleEmitterInstance_s)

class ParticleEmitterData {
public:
    enum class EmitterRateAnimaEnum : int32_t { none, amountFalloff, irregular, count };

    // How many particles, over how long, from how large an area.
    struct Emitter_s {
        float amount = 60.0f;
        float duration = 1.0f;
        EmitterRateAnimaEnum rateOverTime = EmitterRateAnimaEnum::none;
        Vec2 size{1.0f, 1.0f};
    };

    // What each particle looks like and how it moves.
    struct Particle_s {
        AssetRef_s<AnimatedSpriteData> sprite;
        int32_t animationId = -1;
        Vec2 life;
        Vec2 direction;
        Vec2 speed;
        Vec2 scale{1.0f, 0.0f};
        bool randomizeAngle = false;
        AnimatedParticlesManager::BehaviorEnum behavior = AnimatedParticlesManager::BehaviorEnum::none;
        AnimatedParticlesManager::FadeEnum fade = AnimatedParticlesManager::FadeEnum::fadeOut;
        float simulationSpeed = 1.0f;
        bool alignToVel = false;

        // World units per second: along direction.x degrees at speed.x with
        // noRandom, else with direction, depth angle and speed drawn around
        // their centres from utils::random.
        Vec3 get_velocity(bool noRandom) const;
    };

    Emitter_s emitter;
    Particle_s particle;

    // trunc(amount) particles at one point, into the view's decor pool.
    void emit_burst(Vec3 position, float direction);
    // Emits what the rate gives for the time step [time - dt, time) from the
    // area (turned by rotation around position), carrying the fraction over.
    void emit_continuous(BoundingBox2d_s area, Vec3 position, float rotation, bool onGameplayPlane, float time,
                         float dt, ParticleEmitterInstance_s& instance);
    // Emits whole particles while toEmit >= 1; returns what is left over.
    float emit_inner(BoundingBox2d_s area, Vec3 position, float rotation, bool onGameplayPlane, float direction,
                     float toEmit, const ParticleEmitterInstance_s& instance);
};
KEX_ENUM(ParticleEmitterData::EmitterRateAnimaEnum, none, amountFalloff, irregular, count)
KEX_STRUCT(ParticleEmitterData::Emitter_s,
    KEX_FIELD(1, amount),
    KEX_FIELD(2, duration),
    KEX_FIELD(3, rateOverTime),
    KEX_FIELD(4, size))
KEX_STRUCT(ParticleEmitterData::Particle_s,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, animationId),
    KEX_FIELD(3, life),
    KEX_FIELD(4, direction),
    KEX_FIELD(5, speed),
    KEX_FIELD(6, scale),
    KEX_FIELD(7, randomizeAngle),
    KEX_FIELD(8, behavior),
    KEX_FIELD(9, fade),
    KEX_FIELD(10, simulationSpeed),
    KEX_FIELD(11, alignToVel))
KEX_CLASS(ParticleEmitterData,
    KEX_FIELD(100, emitter),
    KEX_FIELD(101, particle),
    KEX_PROTO_ROOT)

class FeedbackData {
public:
    String soundCueData;  // sound event; null or empty plays nothing
    AssetRefOrInline_s<ControllerRumbleData> rumbleDataRef;          // the source's player
    AssetRefOrInline_s<ControllerRumbleData> receiverRumbleDataRef;  // the receiver's player
    AssetRef_s<AnimatedSpriteData> particleDataRef;                  // front particle
    std::shared_ptr<AnimatedSpriteEffectData> spriteEffectData;
    std::shared_ptr<AnimatedSpriteEffectData> receiverSpriteEffectData;
    AssetRefOrInline_s<FullScreenEffectData> fullScreenEffectDataRef;
    AssetRefOrInline_s<ControllerRumbleData> globalRumbleDataRef;    // every player slot
    float particleRandomDistance = 0;
    AssetRef_s<AnimatedSpriteData> backParticleDataRef;
    float particleBaseRotation = 0;    // degrees
    float particleRandomRotation = 0;  // degrees
    Vec2 particleScale{1.0f, 1.0f};
    std::shared_ptr<ParticleEmitterData> particleEmitter;
    float particleRandomScale = 0;

    // How long what the feedback leaves on a sprite lasts: the larger of the
    // sprite effect's duration (a negative one counts as 0) and the emitter's.
    float Duration() const;
};
KEX_CLASS(FeedbackData,
    KEX_FIELD(1, soundCueData),
    KEX_FIELD(2, rumbleDataRef),
    KEX_FIELD(3, receiverRumbleDataRef),
    KEX_FIELD(4, particleDataRef),
    KEX_FIELD(5, spriteEffectData),
    KEX_FIELD(6, receiverSpriteEffectData),
    KEX_FIELD(7, fullScreenEffectDataRef),
    KEX_FIELD(8, globalRumbleDataRef),
    KEX_FIELD(9, particleRandomDistance),
    KEX_FIELD(10, backParticleDataRef),
    KEX_FIELD(11, particleBaseRotation),
    KEX_FIELD(12, particleRandomRotation),
    KEX_FIELD(13, particleScale),
    KEX_FIELD(14, particleEmitter),
    KEX_FIELD(15, particleRandomScale),
    KEX_PROTO_ROOT)
