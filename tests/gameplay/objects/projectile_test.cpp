// Projectiles: the per-target delay, hits at the end of a collision-at-end
// flight, a delayed start, one follow-up for many targets, and the seek aim
// at a target on the projectile's own ground point.
#include "gameplay/objects/projectile_instance.h"
#include "object_stage.h"
#include "schema/projectile_data.h"

#include <gtest/gtest.h>

namespace {

// Fires one kind of projectile, described by a single shared data object, and steps it by hand
// through the level's two object passes. SetUp registers that object under a path. A test then
// edits it through the fixture and calls fire(), which names it by path, so the edits are in place
// before the shot. frame() runs the update pass before the hit pass, so a hit is tested where the
// projectile has just moved to. Targets record their hits in a forces list, which the tests count.
class Projectiles : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        AnimationSpec spec{"Default", 4, {{0, 4}}};
        put_sprite("sprites/ball", {spec});
        ball = std::make_shared<ProjectileData>();
        ball->spriteRef.set_Path("sprites/ball");
        ball->hit = std::make_shared<CharacterData::Hit>();
        put("projectiles/ball", ball);
    }

    std::shared_ptr<ProjectileInstance> fire(FixVec3 speed = FixVec3())
    {
        return level->spawn_projectile(1, -1, AssetRef_s<ProjectileData>(String("projectiles/ball")),
                                       FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)), speed);
    }

    // The level's two object passes; true while the projectile is still there.
    bool frame(const std::shared_ptr<ProjectileInstance>& projectile)
    {
        level->update_physical_objects_and_remove_destroyed();
        level->update_physical_objects_hits();
        return level->physicalObjectList.Contains(projectile);
    }

    std::shared_ptr<ProjectileData> ball;
};

TEST_F(Projectiles, ATargetIsHitAgainOnTheEleventhActiveFrame)
{
    ball->timeBetweenHits = 10;
    auto projectile = fire();
    auto target = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    std::vector<int32_t> hitFrames;
    for (int32_t i = 0; i < 30; ++i) {
        const size_t before = target->forces.size();
        frame(projectile);
        if (target->forces.size() != before) hitFrames.push_back(i);
    }
    // Ten whole frames pass between two hits, so the step is 11: frames 0, 11 and 22. The next hit
    // would be on frame 33, beyond the 30 frames run here.
    EXPECT_EQ(hitFrames, (std::vector<int32_t>{0, 11, 22}));
}

TEST_F(Projectiles, ACollisionAtEndFlightHitsWhenItsTimeIsUpAndGoesAtTheNextUpdate)
{
    ball->type = ProjectileTypeEnum::collisionAtEnd;
    ball->duration = 5;
    auto projectile = fire();
    auto target = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    // Four frames bring the timer to 4, one short of the duration, so the target at the same spot
    // must still be untouched.
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(frame(projectile));
    EXPECT_TRUE(target->forces.empty());
    EXPECT_TRUE(frame(projectile));
    EXPECT_EQ(projectile->timer, 5);
    EXPECT_EQ(target->forces.size(), 1u);
    EXPECT_FALSE(frame(projectile));  // the next update takes its timer above the duration
}

TEST_F(Projectiles, ADelayedProjectileStandsStillButIsTested)
{
    // The speed is 0x1000 raw, 1/16 of a unit per frame, so a step taken in spite of the delay
    // would show in X.
    auto projectile = fire(FixVec3(Fix(0x1000), Fix(), Fix()));
    projectile->delayTimer = 3;
    auto target = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    frame(projectile);
    frame(projectile);
    EXPECT_EQ(projectile->X(), Fix::from_int(4));
    EXPECT_EQ(projectile->timer, 0);
    EXPECT_EQ(target->forces.size(), 2u);  // no delay between hits: both frames
}

TEST_F(Projectiles, ManyTargetsAreAllHitButOnlyOneFollowUpIsSpawned)
{
    // The follow-up is the same kind of projectile, so the count below would include the first one
    // if it were still listed. It leaves within the frame of its hit, and the 1 that remains is
    // the follow-up.
    ball->projectileToSpawnWhenHit.set_Path("projectiles/ball");
    auto projectile = fire();
    auto first = add_object<HitTarget>(FixVec3(Fix::from_int(4), Fix(), -Fix::from_int(3)));
    auto second = add_object<HitTarget>(FixVec3(Fix(0x48000), Fix(), -Fix::from_int(3)));
    EXPECT_FALSE(frame(projectile));
    EXPECT_EQ(first->forces.size(), 1u);
    EXPECT_EQ(second->forces.size(), 1u);
    int32_t projectiles = 0;
    for (const auto& object : level->physicalObjectList) projectiles += dynamic_cast<ProjectileInstance*>(object.get()) ? 1 : 0;
    EXPECT_EQ(projectiles, 1);
}

TEST_F(Projectiles, ASeekAimAtATargetOnItsOwnGroundPointKeepsItsDirection)
{
    ball->seekAndPause = true;
    ball->hit = nullptr;
    auto projectile = fire(FixVec3(Fix(0x1000), Fix(), Fix()));
    // Ground coordinates count depth with the opposite sign: (4, 3) here is x 4, z -3 in fire().
    add_character(FixVec2(4, 3), 0);  // right on the projectile's ground point
    frame(projectile);
    frame(projectile);
    // A target at distance zero gives no direction to aim in, so the launch speed has to survive
    // unchanged instead of becoming zero.
    EXPECT_EQ(projectile->seekSpeed, FixVec3(Fix(0x1000), Fix(), Fix()));
    EXPECT_GT(projectile->X(), Fix::from_int(4));
}

}  // namespace
