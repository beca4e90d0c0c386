// Damage areas: growth and the sprite count, hidden sprites over holes, the
// end of every sprite and the removal, one hit per object with the early end
// after the first character, the damage override delivered as a copy, the
// toxic mode's largest damage, and absurd densities capped.
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/objects/damage_instances.h"
#include "object_stage.h"
#include "schema/damage_area_data.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets its own fixture, so `fire` begins with the asset defaults. SetUp registers that
// same object under "areas/fire", and a test tunes the area by writing through `fire` before it
// spawns one.
class DamageAreas : public ObjectStage {
protected:
    void SetUp() override
    {
        ObjectStage::SetUp();
        // The numbers are frame counts. "Begin" of 3 and "End" of 2 enter the timing sums below,
        // and the two idles give a sprite a choice.
        put_sprite("sprites/flame", {{"Begin", 3}, {"Idle", 4}, {"Idle2", 4}, {"End", 2}});
        fire->spriteRef.set_Path("sprites/flame");
        put("areas/fire", fire);
        state->playerStateArray = Array<PlayerState_s>(2);
    }

    std::shared_ptr<DamageAreaInstance> spawn(const char* path = "areas/fire", FixVec2 at = FixVec2(10, 3))
    {
        return level->spawn_damage_area(AssetRef_s<DamageAreaData>(String(path)), game::level_position_to_world_position(at, Fix()));
    }

    // The update pass comes before the hit pass, as the expected times rely on: a new area's timer
    // already stands at 1 when it can first hit, hence a firstHitTime of 1 after a single call.
    void frame()
    {
        level->update_physical_objects_and_remove_destroyed();
        level->update_physical_objects_hits();
    }

    // Lines of the log since `log` naming the area's data errors.
    static int32_t area_errors(const LogLinesSince& log)
    {
        // Counts the lines that contain the asset's path, so errors of areas spawned from another
        // path are left out.
        int32_t count = 0;
        for (const std::string& line : log.lines()) count += line.find("DamageArea_areas/fire") != std::string::npos ? 1 : 0;
        return count;
    }

    bool in_level(const std::shared_ptr<DamageAreaInstance>& area) const { return level->physicalObjectList.Contains(area); }

    std::shared_ptr<DamageAreaData> fire = std::make_shared<DamageAreaData>();
};

TEST_F(DamageAreas, TheDefaultsFillTheGrowingEllipseFromTheMiddleAndHideSpritesOffTheGround)
{
    auto area = spawn();
    auto offStage = spawn("areas/fire", FixVec2(100, 3));  // the floor ends at x 60
    // Pairs of updates done and sprites expected by then. The count climbs from 2 to 18 by update
    // 30 and is still 18 at update 60, so growth stops instead of running on with the area's life.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 2}, {9, 5}, {19, 10}, {30, 18}, {60, 18}};
    int32_t updates = 0;
    for (const auto& [after, count] : expected) {
        // The updates accumulate over the table: going from the second row to the third runs 10
        // more, not 19.
        while (updates < after) {
            frame();
            ++updates;
        }
        EXPECT_EQ(area->spriteList.Count(), count) << "after update " << after;
        EXPECT_EQ(offStage->spriteList.Count(), count) << "hidden sprites still count";
    }
    EXPECT_EQ(area->radius, fire->ellipseRadiusMax);
    const FixVec2 centre = area->LevelSpacePosition();
    const FixVec2 reach = fire->ellipseRadiusMax;
    // Starts below any possible distance, so the first sprite passes the ordering check.
    Fix previous = Fix::from_int(-1);
    for (int32_t k = 0; k < area->spriteList.Count(); ++k) {
        const AnimatedSprite& each = *area->spriteList[k];
        EXPECT_TRUE(each.isVisible);
        EXPECT_FALSE(offStage->spriteList[k]->isVisible);
        // World z is the negated level y, so it is turned back before the centre is subtracted.
        // Dividing by the radii makes the ellipse a unit circle: a distance of 1.0 is its edge on
        // either axis. The slack of 0x100 raw is 1/256, for fixed-point rounding.
        const FixVec2 d = (FixVec2(each.position.x, -each.position.z) - centre) / reach;
        const Fix distance = d.get_magnitude();
        EXPECT_LE(distance, Fix::One + Fix(0x100));
        EXPECT_GE(distance, previous - Fix(0x100)) << "sprite " << k << " lies further out than the one before";
        previous = distance;
    }
    // Only the first four letters are compared, as "Idle" and "Idle2" are both valid.
    EXPECT_EQ(area->spriteList[0]->AnimationName().view_or_empty().substr(0, 4), "Idle") << "begin played, then an idle";
}

TEST_F(DamageAreas, EverySpriteEndsAfterItsDelayThenTheAreaGoes)
{
    // The area's end comes at 2 + 8 = 10 updates, early enough to follow the whole life in a few
    // frames.
    fire->growDuration = 2;
    fire->idleDuration = 8;
    fire->randomEndShiftDuration = 5;
    auto area = spawn();
    int32_t frames = 0;
    // The bound of 100 frames turns an area that never goes into a failed check instead of an
    // endless loop.
    while (in_level(area) && frames < 100) {
        frame();
        ++frames;
        for (int32_t u = 0; u < area->dieTimerList.Count(); ++u) {
            // A sprite's timer holds -1 until the area reaches dieTime, and only then receives its
            // own delay. The local pointer keeps the area readable even in the frame that removes
            // it from the level.
            if (area->timer < area->dieTime) EXPECT_EQ(area->dieTimerList[u], -1);
            else EXPECT_LE(area->dieTimerList[u], 6);
        }
    }
    // Ends at 10; each sprite's end starts 0 to 5 frames later and lasts 2.
    EXPECT_GT(frames, 11);
    EXPECT_LE(frames, 10 + 6 + 2 + 1);

    // Without an "End" animation the sprites count as ended once their delay
    // ran out: the area still goes, with one data error.
    put_sprite("sprites/flame", {{"Begin", 3}, {"Idle", 4}});
    // Spawned after the sprite was replaced under the same path, so this area has no "End" to
    // play.
    auto endless = spawn();
    const LogLinesSince log;
    frames = 0;
    while (in_level(endless) && frames < 100) {
        frame();
        ++frames;
    }
    // Two frames fewer than the bound above, since no "End" plays: 10 + 6 + 1 = 17.
    EXPECT_LE(frames, 10 + 6 + 1);
    // One error for the whole area, although each of its sprites lacks the animation.
    EXPECT_EQ(area_errors(log), 1);
}

TEST_F(DamageAreas, AFireAreaHitsEachObjectOnceAndEndsEarlyAfterItsFirstCharacter)
{
    fire->hit = std::make_shared<CharacterData::Hit>();
    fire->hit->damages = Fix::from_int(3);
    auto target = add_object<HitTarget>(game::level_position_to_world_position(FixVec2(10, 3), Fix()));
    auto area = spawn();
    for (int32_t i = 0; i < 40; ++i) frame();
    EXPECT_EQ(target->forces.size(), 1u) << "once for the area's whole life";
    EXPECT_EQ(area->firstHitTime, -1) << "only a character sets it";
    // 270 is the default growDuration plus idleDuration. Hitting an object that is no character
    // leaves it as it was.
    EXPECT_EQ(area->dieTime, 270);

    auto burnt = spawn_fighter(-1, FixVec2(30, 3));
    auto second = spawn("areas/fire", FixVec2(30, 3));
    auto jumper = spawn_fighter(-1, FixVec2(30, 3), Fix::One);
    frame();
    EXPECT_EQ(second->firstHitTime, 1);
    EXPECT_LT(burnt->life, Fix::from_int(50));
    EXPECT_EQ(jumper->life, Fix::from_int(50)) << "above the ground";
    frame();
    // The end is moved by the update after the hit: the timer is then 2, and 75 further frames
    // make 77 instead of 270.
    EXPECT_EQ(second->dieTime, 2 + 75);
    EXPECT_EQ(fire->hit->damages, Fix::from_int(3));

    // An override replaces the damage for its delivery only.
    auto overridden = spawn("areas/fire", FixVec2(50, 3));
    overridden->overrideDamages = Fix::from_int(9);
    auto victim = spawn_fighter(-1, FixVec2(50, 3));
    frame();
    const Fix overriddenLoss = Fix::from_int(50) - victim->life;
    // `burnt` has stood in its area for three frames by now, yet lost life once, so this is the
    // loss of one hit. Comparing the two losses by their ratio of 9 / 3 spares the test from
    // knowing how damage turns into lost life; 4 raw units allow for rounding.
    const Fix plainLoss = Fix::from_int(50) - burnt->life;
    EXPECT_LE(math::abs(overriddenLoss - plainLoss * Fix::from_int(3)), Fix(4)) << "9 against 3";
    EXPECT_EQ(fire->hit->damages, Fix::from_int(3)) << "the asset's hit is never written";
}

TEST_F(DamageAreas, OverlappingToxicAreasHurtByTheLargestDamageAndNeverEndEarly)
{
    // A copy keeps the sprite and the durations of `fire`, so the two areas differ only in damage:
    // 6554 raw is about 0.1 and 19661 about 0.3.
    auto weak = std::make_shared<DamageAreaData>(*fire);
    weak->toxicDamagePerFrame = Fix(6554);
    put("areas/weak", weak);
    auto strong = std::make_shared<DamageAreaData>(*fire);
    strong->toxicDamagePerFrame = Fix(19661);
    put("areas/strong", strong);
    auto a = spawn("areas/weak");
    auto b = spawn("areas/strong");
    auto enemy = spawn_fighter(-1, FixVec2(10, 3));
    auto jumper = spawn_fighter(-1, FixVec2(10, 3), Fix::One);
    for (int32_t i = 0; i < 10; ++i) {
        // frame() does not run the character's own frame, so the test clears the amount already
        // taken by hand. Otherwise the next pass would still count the previous frame's damage
        // against the largest one.
        enemy->_toxicDamageTaken = Fix();  // the character's frame clears it
        const Fix before = enemy->life;
        frame();
        // The loss is 19661 and not the sum 26215. The weaker area is spawned first, so the
        // stronger one may only top up what was already taken.
        EXPECT_EQ(before - enemy->life, Fix(19661)) << "frame " << i;
    }
    EXPECT_EQ(enemy->toxicSlowdownTimer, 2);
    EXPECT_EQ(jumper->life, Fix::from_int(50));
    EXPECT_EQ(jumper->toxicSlowdownTimer, 0);
    EXPECT_EQ(a->firstHitTime, -1);
    EXPECT_EQ(b->dieTime, fire->growDuration + fire->idleDuration);
}

TEST_F(DamageAreas, ASingleSpriteAreaIsPushedOffAWallByWhatItsProbeCouldNotGo)
{
    // Radii (1, 1): probes of 2.0 each way; 1.5 above the zone's lower edge
    // the downward one stops 1.0 above it, 1.5 short of its target.
    fire->density = Fix::from_int(-1);
    fire->ellipseRadiusMax = FixVec2(Fix::from_int(3), Fix::from_int(3));
    auto area = spawn("areas/fire", FixVec2(10, Fix(0x18000)));
    ASSERT_TRUE(area);
    const FixVec2 placed = area->LevelSpacePosition();
    EXPECT_EQ(placed.x, Fix::from_int(10));
    // The downward probe covers 0.5 of its 2.0, so the area moves up by the missing 1.5: 1.5 + 1.5
    // = 3.0. Nothing blocks the sideways probes, so x stays at 10.
    EXPECT_NEAR(static_cast<float>(placed.y), 3.0f, 0.02f);
    // The previous position moves along, so the push does not look like motion in the first frame.
    EXPECT_EQ(area->previousPosition, area->Position());
}

TEST_F(DamageAreas, AnAbsurdDensityIsCappedWithOneDataError)
{
    fire->density = Fix(0x7FFF0000);
    fire->growDuration = 0;
    auto area = spawn();
    const LogLinesSince log;
    // Several frames, because the error must be reported once and not again at each update that
    // meets the cap.
    for (int32_t i = 0; i < 3; ++i) frame();
    EXPECT_EQ(area->spriteList.Count(), DamageAreaInstance::maxSpriteCount);
    EXPECT_EQ(area_errors(log), 1);
}

}  // namespace
