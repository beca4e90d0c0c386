/*
 * Turns an emitter's settings into particles, either as one burst or as a flow spread over frames.
 * Both ways end in emit_inner, which spends a fractional count one particle at a time. A burst
 * drops what is left below one, while the flow stores it in the instance's leftToEmit, so the same
 * instance must be passed on each frame.
 */
#include "schema/feedback_data.h"

#include "core/float_math.h"
#include "core/random_generator.h"
#include "core/utils_math.h"
#include "render/com.h"
#include "render/particle_sprite.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float degreesToRadians = 0.017453292f;
// Lifetimes and velocities in emit_inner are turned into ticks with a literal 60, so a different
// tick length has to change there as well.
constexpr float tick = 1.0f / 60.0f;
// Most falloff steps one continuous call adds up: a second and more of
// emission time is more than any frame asks for.
constexpr int32_t maxFalloffSteps = 600;

}  // namespace

Vec3 ParticleEmitterData::Particle_s::get_velocity(bool noRandom) const
{
    if (noRandom) {
        // Without randomness only the middle values count: the spreads are ignored and the motion
        // stays in the plane. A direction of 90 and a speed of 2 give about {0, 2, 0}.
        const float d = direction.x * degreesToRadians;
        return {math::cos(d) * speed.x, math::sin(d) * speed.x, 0.0f};
    }
    const float a = utils::random.get_float_around(direction.x, direction.y) * degreesToRadians;
    // Depth gets its own angle around 0 with the same spread as the main direction, so a spread of
    // 0 keeps the particles in the plane.
    const float b = utils::random.get_float_around(0.0f, direction.y) * degreesToRadians;
    const float s = utils::random.get_float_around(speed.x, speed.y);
    return {math::cos(a) * s, math::sin(a) * s, math::sin(b) * s};
}

void ParticleEmitterData::emit_burst(Vec3 position, float direction)
{
    emit_inner(BoundingBox2d_s::zero, position, 0.0f, true, direction, emitter.amount, ParticleEmitterInstance_s{});
}

void ParticleEmitterData::emit_continuous(BoundingBox2d_s area, Vec3 position, float rotation, bool onGameplayPlane,
                                          float time, float dt, ParticleEmitterInstance_s& instance)
{
    switch (emitter.rateOverTime) {
    case EmitterRateAnimaEnum::amountFalloff:
        // The rate follows the remaining share of the duration, which only a
        // positive duration gives.
        if (emitter.duration > 0) {
            int32_t steps = 0;
            // Adds the rate up tick by tick over the span that dt covers, since it changes along
            // the way: a duration of 2 and an amount of 60 add 0.5 for the tick at t = 1. The step
            // limit also ends the loop when t is too large for a tick to change it.
            for (float t = time - dt; t < time && steps < maxFalloffSteps; t += tick, ++steps)
                instance.leftToEmit += t / emitter.duration * emitter.amount / 60.0f;
        }
        break;
    case EmitterRateAnimaEnum::irregular:
        instance.leftToEmit += (0.5f + 1.5f * utils::random.get_float()) * emitter.amount * dt;
        break;
    default: instance.leftToEmit += emitter.amount * dt; break;
    }
    // Keeping the remainder lets slow rates work: 0.1 a frame emits nothing until the sum reaches
    // 1, and 2.7 emits two and leaves 0.7.
    instance.leftToEmit = emit_inner(area, position, rotation, onGameplayPlane, 1.0f, instance.leftToEmit, instance);
}

float ParticleEmitterData::emit_inner(BoundingBox2d_s area, Vec3 position, float rotation, bool onGameplayPlane,
                                      float direction, float toEmit, const ParticleEmitterInstance_s& instance)
{
    const float c = math::cos(rotation);
    const float s = math::sin(rotation);
    // One call never emits more than a pool holds: more would only replace
    // particles of the same call.
    for (int32_t emitted = 0; toEmit >= 1.0f && emitted < AnimatedParticlesManager::standardSize; ++emitted) {
        // Paid before a particle is asked for, so a refused one is given up, not retried on the
        // next call.
        toEmit -= 1.0f;
        AnimatedParticlesManager::ParticleSprite* p = instance.particlesManager
                                                          ? instance.particlesManager->try_create_particle(particle.sprite)
                                                          : com::spawn_decor_particle(particle.sprite);
        if (!p) continue;
        // Seconds become whole ticks, 0.5 giving 30. A random life that comes out under one tick
        // is raised to 1, because 0 is kept for a configured life of exactly 0.
        p->lifeMax = particle.life.x == 0
                         ? 0
                         : std::max(1, float_math::truncate_to_int32(
                                           utils::random.get_float_around(particle.life.x, particle.life.y) * 60.0f));
        p->flipX = direction < 0;
        const Vec3 v = particle.get_velocity(false);
        // Speeds are per second in the asset and per tick in the particle, so 120 becomes 2. The
        // direction mirrors only x.
        p->velocity = {direction * v.x / 60.0f, v.y / 60.0f, v.z / 60.0f};
        p->rotation = particle.randomizeAngle ? utils::random.get_fix(Fix(), Fix::from_float(math::two_pi)) : Fix();
        p->fadeType = particle.fade;
        const float u = utils::random.get_float() * (area.max.x - area.min.x) + area.min.x;
        const float w = utils::random.get_float() * (area.max.y - area.min.y) + area.min.y;
        // The random point is picked in the unrotated area and then turned about the emitter's
        // position: with a quarter turn, an offset of (1, 0) lands at (0, 1).
        p->position = {Fix::from_float(position.x + u * c - w * s), Fix::from_float(position.y + u * s + w * c),
                       Fix::from_float(position.z)};
        const float k = utils::random.get_float_around(particle.scale.x, particle.scale.y);
        p->scale = {k, k};
        p->behavior = particle.behavior;
        p->alignToVel = particle.alignToVel;
        p->simSpeed = particle.simulationSpeed;
        p->onGameplayPlane = onGameplayPlane;
        p->set_animation(particle.animationId);
    }
    // What a capped call could not emit is dropped, like a burst's remainder,
    // and a count that is no number starts again from nothing.
    if (!(toEmit >= 0.0f && toEmit < 1.0f)) return 0.0f;
    return toEmit;
}
