/*
 * Sizes a particle emitter by its depth, tests its box against the camera bounds and, when they
 * meet, runs its timer and emits. One scale feeds both the cull box and the emission box, so they
 * grow and shrink together.
 */
#include "render/decor_emitters.h"

#include "render/decor_sprites.h"

#include <cmath>

namespace decor_emitters {

// With a camera distance of 1000, a ZPlane of 500 and a decorScale of 2 this gives 500 / 1000 * 2
// = 1.
float render_scale(const DecorObject::Emitter& emitter, float decorScale)
{
    const float d = decor_sprites::camera_distance();
    return (d - emitter.ZPlane()) / d * decorScale;
}

BoundingBox2d_s cull_bounds(const DecorObject::Emitter& emitter, float decorScale)
{
    const float k = render_scale(emitter, decorScale);
    const Vec2 size = emitter.emitterData ? emitter.emitterData->emitter.size : Vec2{0, 0};
    // A size of 10 at scale 1 gives a half extent of (15 + 5) / 2 = 10. The fabs keeps min below
    // max when the scale is negative.
    const Vec2 half{(std::fabs(size.x * k) * 1.5f + 5) / 2, (std::fabs(size.y * k) * 1.5f + 5) / 2};
    const Vec2 centre{emitter.position.x, emitter.position.y};
    return BoundingBox2d_s(centre - half, centre + half);
}

bool is_culled(const DecorObject::Emitter& emitter, float decorScale, const BoundingBox2d_s& camerasBounds)
{
    const BoundingBox2d_s box = cull_bounds(emitter, decorScale);
    return !(box.max.x >= camerasBounds.min.x && box.min.x <= camerasBounds.max.x && box.max.y >= camerasBounds.min.y &&
             box.min.y <= camerasBounds.max.y);
}

void update(DecorObject::Emitter& emitter, float dt, float decorScale, const BoundingBox2d_s& camerasBounds)
{
    if (!emitter.emitterData || is_culled(emitter, decorScale, camerasBounds)) return;
    ParticleEmitterData& data = *emitter.emitterData;
    emitter._timer -= dt;
    // Restarts from the full duration; the overshoot below zero is dropped.
    if (emitter._timer < 0) emitter._timer = data.emitter.duration;
    const float k = render_scale(emitter, decorScale);
    const Vec2 half{data.emitter.size.x * k / 2, data.emitter.size.y * k / 2};
    const Vec3 origin{emitter.position.x, emitter.onGameplayPlane ? emitter.position.y + emitter.position.z : emitter.position.y,
                      emitter.position.z};
    data.emit_continuous(BoundingBox2d_s(Vec2{0, 0} - half, half), origin, 0, emitter.onGameplayPlane, emitter._timer, dt,
                         emitter._emitterInstance);
}

}  // namespace decor_emitters
