// The sample stage's crate and press, run as the shipped data folder runs
// them: the press slams on its cycle, its third slam breaks the crate, the
// wreck flies off and goes, and the apple it held lies on the ground; a
// copy stepped quietly on another thread sees the same every frame.
#include "data_folder/sample_stage_objects.h"
#include "gameplay/game.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/objects/hazard_instance.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

template <class T>
std::shared_ptr<T> first_of(const LevelState& level)
{
    for (const std::shared_ptr<PhysicalObjectBase>& object : level.physicalObjectList)
        if (auto found = std::dynamic_pointer_cast<T>(object)) return found;
    return nullptr;
}

TEST(SampleStageObjects, ThePressBreaksTheCrateWhichDropsItsApple)
{
    SampleStageGame stage(0, 2);
    const std::shared_ptr<GameState> copy = reflection::deep_clone(stage.state);
    const std::shared_ptr<LevelState> level = stage.state->get_ActiveLevelState();
    const std::shared_ptr<DestroyableObjectInstance> crate = first_of<DestroyableObjectInstance>(*level);
    const std::shared_ptr<HazardInstance> press = first_of<HazardInstance>(*level);
    ASSERT_TRUE(crate && press);
    EXPECT_EQ(crate->LevelSpacePosition(), FixVec2(sample_stage::crateX, sample_stage::crateY));
    EXPECT_EQ(crate->life, Fix::from_int(3));
    std::vector<Fix> lifeBySlam;
    int32_t brokenAt = -1;
    int32_t goneAt = -1;
    std::vector<uint64_t> liveHashes;
    for (int32_t frame = 0; frame < 600; ++frame) {
        const Fix before = crate->life;
        stage.state->advance_one_frame(sample_stage::scripted_inputs(3, frame), true);
        liveHashes.push_back(state_hash(*stage.state));
        if (crate->life != before) lifeBySlam.push_back(crate->life);
        if (brokenAt < 0 && crate->life <= Fix()) brokenAt = frame;
        if (goneAt < 0 && !first_of<DestroyableObjectInstance>(*level)) goneAt = frame;
    }
    EXPECT_EQ(lifeBySlam, (std::vector<Fix>{Fix::from_int(2), Fix::One, Fix()}));
    EXPECT_GT(brokenAt, 300);
    EXPECT_LT(brokenAt, 320);
    EXPECT_GT(goneAt, brokenAt);
    ASSERT_EQ(level->pickupList.Count(), 1);
    EXPECT_EQ(level->pickupList[0]->pickupDataRef.Path().str(), sample_stage::applePath);
    EXPECT_EQ(first_of<HazardInstance>(*level), press) << "the press stays";

    std::vector<uint64_t> copyHashes;
    std::thread other([&] {
        for (int32_t frame = 0; frame < 600; ++frame) {
            copy->advance_one_frame(sample_stage::scripted_inputs(3, frame), true);
            copyHashes.push_back(state_hash(*copy));
        }
        game::state = nullptr;
    });
    other.join();
    game::state = stage.state;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, stage.state));
}

}  // namespace
