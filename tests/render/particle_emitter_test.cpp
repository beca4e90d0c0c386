// Particle emitters: bursts and continuous emission, and odd numbers in data.
#include "core/utils_math.h"
#include "render/particle_sprite.h"
#include "schema/feedback_data.h"

#include "support/presentation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Rate = ParticleEmitterData::EmitterRateAnimaEnum;

// Fixture whose emitter already has a usable sprite, so a test sets just the numbers it is about.
// Tests that emit continuously hand over their own pool through a ParticleEmitterInstance_s; a
// burst takes no pool and goes to the current view's.
class ParticleEmitter : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        emitter.particle.sprite = particle_sprite("fx/dust", 2, 8);
    }

    ParticleEmitterData emitter;
};

// The amount is cut, not rounded: 2.7 gives 2 particles. Data is in seconds and the pool in ticks
// of 1/60 s, so a life of 0.5 becomes 30 and a speed of 60 becomes 1 per tick, negated by the
// direction -1.
TEST_F(ParticleEmitter, ABurstEmitsTheWholeParticlesIntoTheDecorPool)
{
    emitter.emitter.amount = 2.7f;
    emitter.particle.life = {0.5f, 0.0f};
    emitter.particle.speed = {60.0f, 0.0f};
    emitter.emit_burst({1, 2, 3}, -1.0f);
    EXPECT_EQ(live_count(view->decorParticlesManager), 2);
    EXPECT_EQ(live_count(view->feedbackParticlesManager), 0);
    const auto& p = view->decorParticlesManager.at(0);
    EXPECT_EQ(p.lifeMax, 30);
    EXPECT_TRUE(p.flipX);
    EXPECT_FLOAT_EQ(p.velocity.x, -1.0f);  // speed 60 along 0 degrees, turned by the direction
    EXPECT_EQ(p.position.z, Fix::from_float(3.0f));
}

// Each call adds 30 / 60 = 0.5 to the fraction kept in the instance, and a particle comes out when
// it reaches 1. The same instance must therefore be passed on every call. The pool is not stepped,
// so the counts only grow.
TEST_F(ParticleEmitter, ThirtyPerSecondEmitsOnEverySecondFrame)
{
    AnimatedParticlesManager pool(16);
    emitter.emitter.amount = 30;
    ParticleEmitterInstance_s instance{0, &pool};
    std::vector<int32_t> counts;
    for (int32_t call = 0; call < 6; ++call) {
        emitter.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, 1.0f, 1.0f / 60.0f, instance);
        counts.push_back(live_count(pool));
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));
}

// The first call has the full second left, the second call half of it. Scaling the rate by the
// remaining share at the call alone would give 60 against 30, exactly double, and fail the strict
// comparison.
TEST_F(ParticleEmitter, AFalloffFollowsTheRemainingTime)
{
    AnimatedParticlesManager pool(64);
    emitter.emitter.rateOverTime = Rate::amountFalloff;
    emitter.emitter.amount = 120;
    emitter.emitter.duration = 1.0f;
    ParticleEmitterInstance_s instance{0, &pool};
    emitter.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, 1.0f, 0.5f, instance);
    const int32_t early = live_count(pool);
    pool.clear();
    // Clearing the pool does not touch the instance, so the carried fraction is reset by hand to
    // give both calls the same start.
    instance.leftToEmit = 0;
    emitter.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, 0.5f, 0.5f, instance);
    EXPECT_GT(early, 2 * live_count(pool));
}

TEST_F(ParticleEmitter, ParticlesSpreadOverTheTurnedArea)
{
    AnimatedParticlesManager pool(64);
    emitter.emitter.amount = 3000;  // 50 in one frame
    ParticleEmitterInstance_s instance{0, &pool};
    // A quarter turn maps an area point (x, y) to (-y, x) before the origin is added: the corner
    // (2, 1) lands on (10 - 1, 0 + 2) = (9, 2). Hence the bounds 9 to 10 and 0 to 2 below.
    emitter.emit_continuous({0, 0, 2, 1}, {10, 0, 0}, math::half_pi, false, 1.0f, 1.0f / 60.0f, instance);
    ASSERT_EQ(live_count(pool), 50);
    for (int32_t i = 0; i < 50; ++i) {
        const auto& p = pool.at(i);
        // x of the area turns onto y, y onto -x.
        EXPECT_LE(static_cast<float>(p.position.x), 10.0f + 1e-4f);
        EXPECT_GE(static_cast<float>(p.position.x), 9.0f - 1e-4f);
        EXPECT_GE(static_cast<float>(p.position.y), -1e-4f);
        EXPECT_LE(static_cast<float>(p.position.y), 2.0f + 1e-4f);
        EXPECT_FALSE(p.onGameplayPlane);
    }
}

TEST_F(ParticleEmitter, OddNumbersInDataNeverHangAndNeverOverfill)
{
    const float odd[] = {0.0f, -3.0f, NAN, INFINITY, -INFINITY, 1e30f, std::numeric_limits<float>::max()};
    for (Rate rate : {Rate::none, Rate::amountFalloff, Rate::irregular}) {
        for (float amount : odd) {
            for (float duration : odd) {
                AnimatedParticlesManager pool(8);
                // Works on a copy, so no odd value carries over from one combination to the next.
                ParticleEmitterData data = emitter;
                data.emitter.rateOverTime = rate;
                data.emitter.amount = amount;
                data.emitter.duration = duration;
                data.particle.life = {amount, duration};
                data.particle.speed = {amount, amount};
                data.particle.simulationSpeed = duration;
                ParticleEmitterInstance_s instance{0, &pool};
                data.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, duration, amount, instance);
                // Reuses the instance after the odd call. With an amount of 1e30 the product with
                // the frame time is beyond float range, so the count has to be bounded before
                // anything loops over it.
                data.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, 1e30f, 1e30f, instance);
                // The carry must stay a true fraction. NaN fails both comparisons, so this also
                // catches a carry spoilt by infinity minus infinity.
                EXPECT_TRUE(instance.leftToEmit >= 0 && instance.leftToEmit < 1) << amount << " " << duration;
                pool.update(amount);
                data.emit_burst({}, amount);
            }
        }
    }
}

// No time left over no duration is 0 / 0, which is NaN in floats. Ten calls with one instance show
// that it reaches neither the pool nor the carry.
TEST_F(ParticleEmitter, AFalloffWithoutDurationEmitsNothing)
{
    AnimatedParticlesManager pool(8);
    emitter.emitter.rateOverTime = Rate::amountFalloff;
    emitter.emitter.duration = 0;
    ParticleEmitterInstance_s instance{0, &pool};
    for (int32_t call = 0; call < 10; ++call)
        emitter.emit_continuous(BoundingBox2d_s::zero, {}, 0, true, 0.0f, 1.0f / 60.0f, instance);
    EXPECT_EQ(live_count(pool), 0);
    EXPECT_EQ(instance.leftToEmit, 0.0f);
}

TEST_F(ParticleEmitter, WithoutAViewABurstEmitsNothing)
{
    // Only the current view is unset; the fixture still owns its view, so the pool can be
    // inspected afterwards.
    com::set_current_view(nullptr);
    emitter.emitter.amount = 5;
    emitter.emit_burst({}, 1.0f);
    EXPECT_EQ(live_count(view->decorParticlesManager), 0);
}

TEST_F(ParticleEmitter, AnEmptySpritePathCountsAsNoAnimation)
{
    emitter.particle.sprite = AssetRef_s<AnimatedSpriteData>();
    emitter.emitter.amount = 1;
    emitter.emit_burst({}, 1.0f);  // a random animation among none
    EXPECT_EQ(view->decorParticlesManager.at(0).animationId, 0);
}

TEST_F(ParticleEmitter, VelocityWithoutRandomnessFollowsTheDirection)
{
    emitter.particle.direction = {90.0f, 30.0f};
    emitter.particle.speed = {2.0f, 1.0f};
    // Passing true leaves out the random parts, 30 degrees and 1. What remains is speed 2 along 90
    // degrees, (0, 2, 0), still in the data's units and not per tick. The cosine of a float right
    // angle is not exactly 0, hence the tolerance on x.
    const Vec3 v = emitter.particle.get_velocity(true);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 0.0f);
}

}  // namespace
