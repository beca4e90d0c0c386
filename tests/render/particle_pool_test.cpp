// Particle pools: taking slots, colour modes, stepping, listing for drawing.
#include "render/particle_sprite.h"

#include "support/presentation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Fade = AnimatedParticlesManager::FadeEnum;
using Blend = AnimatedParticlesManager::BlendEnum;
using Behavior = AnimatedParticlesManager::BehaviorEnum;
using Particle = AnimatedParticlesManager::ParticleSprite;

// One update by this time is one tick for a particle with simSpeed 1.
constexpr float frameTime = 1.0f / 60.0f;

class ParticlePool : public PresentationTest {
protected:
    // Spawns a plain white particle without fade. The returned pointer names a slot, not a
    // particle: once the pool gives that slot away again, the pointer shows the new particle.
    Particle* spawn(AnimatedParticlesManager& pool, int32_t life, Vec3 position = {}, Vec3 velocity = {})
    {
        return pool.create_particle(Fade::none, spark, 0, 0, position, {1, 1}, 0, velocity, false, Color_s::white,
                                    Blend::premultiply, life);
    }

    AssetRef_s<AnimatedSpriteData> spark = particle_sprite("fx/spark", 3, 10);
};

// With lives 9, 3, 7, 3 the first extra spawn takes index 1, the lower of the two threes. That
// leaves 9, 20, 7, 3, so the next one takes index 3.
TEST_F(ParticlePool, AFullPoolTakesTheParticleWithTheLeastLifeTheLowestIndexOnTies)
{
    AnimatedParticlesManager pool(4);
    EXPECT_EQ(spawn(pool, 9), &pool.at(0));  // free slots first, in index order
    spawn(pool, 3);
    spawn(pool, 7);
    spawn(pool, 3);
    EXPECT_EQ(spawn(pool, 20), &pool.at(1));
    EXPECT_EQ(spawn(pool, 20), &pool.at(3));
    pool.clear();
    EXPECT_EQ(live_count(pool), 0);
}

TEST_F(ParticlePool, SlotsAreTakenInScanOrderAcrossSpawnsStepsFreesAndClears)
{
    // The pool keeps its slot order between spawns: every spawn still takes
    // the first free slot, else the least life, lowest index.
    AnimatedParticlesManager pool(40);
    // The plain linear scan that the pool's kept order has to agree with. The strict comparison
    // keeps the lowest index among equal lives.
    const auto first_in_scan_order = [&pool] {
        int32_t best = -1;
        for (int32_t i = 0; i < pool.Size(); ++i) {
            if (!pool.at(i).IsLive()) return i;
            if (best < 0 || pool.at(i).life < pool.at(best).life) best = i;
        }
        return best;
    };
    uint32_t seed = 7;
    for (int32_t round = 0; round < 400; ++round) {
        // A fixed generator with unsigned wrap-around, so every run sees the same lives and a
        // failing round can be repeated. The shift keeps the top five bits, 0 to 31.
        seed = seed * 1664525u + 1013904223u;
        // Must be worked out before the spawn, which changes the slot it is about.
        const int32_t expected = first_in_scan_order();
        Particle* p = spawn(pool, 1 + static_cast<int32_t>(seed >> 27));  // lives 1..32, many ties
        ASSERT_EQ(p, &pool.at(expected)) << round;
        // Written straight into the slot without telling the pool, so the pool must not rely on
        // having seen every slot become free.
        if (round % 5 == 0) p->life = -1;  // its taker lets it go at once
        // The three periods mix freed slots, ageing and two full clears, after rounds 150 and 301,
        // into a run long enough to fill the 40 slots again and again.
        if (round % 37 == 0) pool.update(frameTime);
        if (round % 151 == 150) pool.clear();
        // The passes walk the slots before live_end: no live one lies past it.
        for (int32_t i = pool.live_end(); i < pool.Size(); ++i) ASSERT_FALSE(pool.at(i).IsLive()) << round;
    }
}

// live_end is one past the last live slot. A life of 1 lasts two updates (1, 0, -1), after which
// slot 1 is free and the end drops to 1. The spawn must raise it again, or the drawing pass would
// miss the new particle.
TEST_F(ParticlePool, ThePassesWalkUpToTheLastLiveSlotAndFollowNewOnes)
{
    AnimatedParticlesManager pool(8);
    spawn(pool, 9);
    spawn(pool, 1);
    EXPECT_EQ(pool.live_end(), 2);
    pool.update(frameTime);
    pool.update(frameTime);
    EXPECT_EQ(pool.live_end(), 1);  // the tail died
    spawn(pool, 5, {0, 0, 0});      // takes the freed slot behind the front
    pool.add_sprites_to_drawing_context(false, false);
    EXPECT_EQ(view->gameplayPlaneRenderableList.size(), 2u);
    pool.clear();
    EXPECT_EQ(pool.live_end(), 0);
}

// The single slot is still live when it is taken again, so everything set here belongs to the
// previous particle. The angle is the exception to the reset: a caller that depends on it has to
// set it.
TEST_F(ParticlePool, ATakenSlotIsResetButKeepsItsAngle)
{
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 5, {1, 2, 3}, {1, 0, 0});
    p.behavior = Behavior::bounce;
    p.simSpeed = 3;
    p.angle = 0.5f;
    p.isBlinking = true;
    Particle& again = *pool.try_create_particle(spark);
    EXPECT_EQ(&again, &p);
    EXPECT_EQ(again.life, 0);
    EXPECT_EQ(again.behavior, Behavior::none);
    EXPECT_EQ(again.simSpeed, 1.0f);
    EXPECT_EQ(again.position.x, Fix());
    EXPECT_FALSE(again.isBlinking);
    EXPECT_EQ(again.colorize, Blend::premultiply);
    EXPECT_EQ(again.angle, 0.5f);
}

// A particle is live down to life 0 and is freed at -1, so a life of 3 takes four steps. The last
// step moves it too, which is why x ends at 4 with a velocity of 1 per tick.
TEST_F(ParticlePool, LifeZeroTakesTheAnimationLengthAndAParticleOfLifeNIsSteppedNPlusOneTimes)
{
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 0);
    EXPECT_EQ(p.life, 9);
    EXPECT_EQ(p.lifeMax, 9);

    // The pool has one slot, so p now shows this particle.
    spawn(pool, 3, {0, 0, 0}, {1, 0, 0});
    int32_t steps = 0;
    while (p.IsLive()) {
        pool.update(frameTime);
        ++steps;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(p.position.x, Fix::from_int(4));
}

// Parts of a tick are saved up per particle: 0.5 gives no step, 1.0 gives one, and so on.
TEST_F(ParticlePool, HalfSimulationSpeedStepsEverySecondFrame)
{
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 100);
    p.simSpeed = 0.5f;
    std::vector<int32_t> lives;
    for (int32_t frame = 0; frame < 6; ++frame) {
        pool.update(frameTime);
        lives.push_back(p.life);
    }
    EXPECT_EQ(lives, (std::vector<int32_t>{100, 99, 99, 98, 98, 97}));
}

TEST_F(ParticlePool, ABouncingParticleLandsOnTheFloor)
{
    root->gameplay->gravity = Fix::from_float(0.04f);
    // Read back from the fixed-point value, since 0.04 may be rounded when stored and the expected
    // results must use the stored gravity.
    const float g = static_cast<float>(root->gameplay->gravity);
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 100, {0, 0.05f, 0}, {0.1f, -0.2f, 0.02f});
    p.behavior = Behavior::bounce;
    pool.update(frameTime);  // falls below the floor
    ASSERT_LT(p.position.y.Raw(), 0);
    const Vec3 before = p.velocity;
    pool.update(frameTime);
    // Each step adds a quarter of gravity before the floor is tested. If the fall was at -0.21, it
    // becomes -0.22 and rebounds at 0.165, three quarters of it, while x and z keep nine tenths.
    const float vy = before.y - g / 4;
    EXPECT_FLOAT_EQ(p.velocity.x, 0.9f * before.x);
    EXPECT_FLOAT_EQ(p.velocity.y, -0.75f * vy);
    EXPECT_FLOAT_EQ(p.velocity.z, 0.9f * before.z);
    // The rebound starts from height 0, not from the depth reached, so the new height equals the
    // new vertical velocity.
    EXPECT_EQ(p.position.y, Fix::from_float(-0.75f * vy));
}

TEST_F(ParticlePool, TheMotionsStayFiniteAndTurnTheSprite)
{
    AnimatedParticlesManager pool(3);
    for (Behavior behavior : {Behavior::leaves, Behavior::fireFly}) {
        Particle& p = *spawn(pool, 50, {0, 2, 0}, {0.01f, 0.02f, 0});
        p.behavior = behavior;
        // Only the fireFly particle is aligned to its velocity; the leaves one has to turn by its
        // own motion.
        p.alignToVel = behavior == Behavior::fireFly;
    }
    for (int32_t frame = 0; frame < 5; ++frame) pool.update(frameTime);
    for (int32_t i = 0; i < 2; ++i) {
        const Particle& p = pool.at(i);
        EXPECT_TRUE(std::isfinite(p.velocity.x) && std::isfinite(p.velocity.y)) << i;
        EXPECT_NE(p.rotation, Fix()) << i;
    }
    EXPECT_EQ(pool.at(1).velocity.z, 0.0f);
}

// Colours given unmultiplied are stored premultiplied: red 255 at alpha 128 becomes 255 * 128 /
// 255 = 128. Additive modes then store alpha 0, so nothing behind is darkened. Modes already
// premultiplied, and a value outside the real modes, keep the colour as given.
TEST_F(ParticlePool, ColoursAreConvertedForTheirBlendMode)
{
    struct Case {
        Blend given;
        Color_s stored;
        Blend storedBlend;
    };
    const Color_s halfRed{255, 0, 0, 128};
    const Case cases[] = {
        {Blend::colorize, {128, 0, 0, 128}, Blend::colorizePremult},
        {Blend::colorAdditive, {128, 0, 0, 0}, Blend::colorizePremult},
        {Blend::colorizePremult, halfRed, Blend::colorizePremult},
        {Blend::replace, {128, 0, 0, 128}, Blend::replace},
        {Blend::replaceAdditive, {128, 0, 0, 0}, Blend::replace},
        {Blend::multiply, {128, 0, 0, 128}, Blend::premultiply},
        {Blend::premultiply, halfRed, Blend::premultiply},
        {Blend::count, halfRed, Blend::count},
    };
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 1);
    for (const Case& c : cases) {
        p.set_color(halfRed, c.given);
        EXPECT_EQ(p.color, c.stored) << static_cast<int>(c.given);
        EXPECT_EQ(p.colorize, c.storedBlend) << static_cast<int>(c.given);
    }
}

TEST_F(ParticlePool, BlinkOutStartsBlinkingWithFourteenTicksLeftAndFadesNeverGiveNaN)
{
    AnimatedParticlesManager pool(1);
    Particle& p = *spawn(pool, 16);
    p.fadeType = Fade::blinkOut;
    pool.update(frameTime);
    // The blink flag is set while drawing, not while stepping, so each check needs a draw after
    // its update.
    p.draw(RenderStyleEnum::normal, false);
    EXPECT_FALSE(p.isBlinking);  // 15 left
    pool.update(frameTime);
    p.draw(RenderStyleEnum::normal, false);
    EXPECT_TRUE(p.isBlinking);  // 14 left

    // Life over lifeMax is now 0 / 0, which would be NaN without a guard. A fade out must then
    // count as finished.
    p.lifeMax = 0;
    p.life = 0;
    for (Fade fade : {Fade::fadeIn, Fade::fadeOut, Fade::fadeInOut}) {
        p.fadeType = fade;
        EXPECT_FALSE(std::isnan(p.fade_factor())) << static_cast<int>(fade);
    }
    p.fadeType = Fade::fadeOut;
    EXPECT_EQ(p.fade_factor(), 0.0f);
}

TEST_F(ParticlePool, ParticlesGoToTheListOfTheirPlane)
{
    AnimatedParticlesManager pool(4);
    spawn(pool, 5, {0, 0, 0});             // on the plane
    spawn(pool, 5, {0, 0, 0})->onGameplayPlane = false;    // at depth 0: underlay
    spawn(pool, 5, {0, 0, 0.5f})->onGameplayPlane = false;  // in front: overlay
    spawn(pool, 5, {50, 0, 0});            // out of the frame
    pool.add_sprites_to_drawing_context(false, false);
    EXPECT_EQ(view->gameplayPlaneRenderableList.size(), 1u);
    // Either list behind the plane is accepted; the sum only demands that the particle is listed
    // once.
    EXPECT_EQ(view->underlayRenderableList.size() + view->groundRenderableList.size(), 1u);
    EXPECT_EQ(view->overlayRenderableList.size(), 1u);

    // Listing appends, so a list has to be emptied before it is counted again. The second argument
    // leaves out the overlay.
    view->overlayRenderableList.clear();
    pool.add_sprites_to_drawing_context(false, true);
    EXPECT_EQ(view->overlayRenderableList.size(), 0u);
    view->gameplayPlaneRenderableList.clear();
    view->groundRenderableList.clear();
    view->underlayRenderableList.clear();
    // Slots 0 and 2 remain, the plane and overlay particles; the one behind sits in slot 1 and is
    // dropped.
    pool.add_sprites_to_drawing_context(true, false);  // odd slots skipped
    EXPECT_EQ(view->gameplayPlaneRenderableList.size(), 1u);
    EXPECT_EQ(view->groundRenderableList.size() + view->underlayRenderableList.size(), 0u);
    EXPECT_EQ(view->overlayRenderableList.size(), 1u);
}

// A huge finite factor is cut to maxTicksPerUpdate, while infinity, NaN and a negative factor give
// no tick. The lives are long enough for the cap to show as a plain difference. A huge frame time
// meets the same cap.
TEST_F(ParticlePool, TimeFactorsFromDataNeverStallAnUpdate)
{
    AnimatedParticlesManager pool(4);
    const float factors[] = {1e30f, INFINITY, NAN, -5.0f};
    for (float factor : factors) spawn(pool, 1000000)->simSpeed = factor;
    pool.update(frameTime);
    EXPECT_EQ(pool.at(0).life, 1000000 - Particle::maxTicksPerUpdate);
    for (int32_t i = 1; i < 4; ++i) EXPECT_EQ(pool.at(i).life, 1000000) << i;
    pool.update(1e6f);
    EXPECT_EQ(pool.at(0).life, 1000000 - 2 * Particle::maxTicksPerUpdate);
}

}  // namespace
