// Driven robots in a running game on the sample stage: a deep copy stepped
// on a second thread, frame by frame, stays deep-equal to the live game with
// the same state hash.
#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/objects/robot_instance.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "robot_stage.h"
#include "support/cached_assets.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// Steps a live game and its deep copy through the same 420 frames of scripted input, the copy on a
// second thread, and compares the two after each frame. The fixture first registers a robot and
// its two sprites, all built in memory. Two such robots are then spawned and activated, and only
// after that is the game cloned. The comparison would also pass for robots that stand idle, so the
// test separately records that a driver boarded, an attack played and a part was in a hit.
constexpr int32_t frames = 420;

// Both players walk right for a second, then punch twice a second.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 0; frame < frames; ++frame)
        for (int32_t player = 0; player < 2; ++player) {
            Inputs& input = record[static_cast<size_t>(frame)][player];
            if (frame < 60) {
                input.encodedStickAngle = 128;
                input.set(Inputs::stickPushedBit);
                input.set(Inputs::stickButtBit);
            } else if (frame % 30 == player * 7) {
                input.set(Inputs::attackXBit);
            }
        }
    return record;
}

// Builds a sprite without any file behind it. Only the lengths of its animations are set, 4 frames
// for Idle and 3 for Shock; the frames themselves keep their default contents.
std::shared_ptr<AnimatedSpriteData> robot_sprite(const char* path)
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    auto idle = std::make_shared<AnimatedSpriteData::Animation>();
    idle->set_Name(String("Idle"));
    idle->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(4);
    auto shock = std::make_shared<AnimatedSpriteData::Animation>();
    shock->set_Name(String("Shock"));
    shock->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(3);
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{idle, shock};
    sprite->on_root_asset_modified(String(path));
    return sprite;
}

// Builds a robot that uses many features at once, so that the comparison of the two games covers
// them: two parts joined by a chain, a hit, arched moves, shakes, a seat, boarding and healing.
std::shared_ptr<RobotData> walker()
{
    auto data = std::make_shared<RobotData>();
    auto part = [](const char* name) {
        auto p = std::make_shared<RobotData::RobotPartData>();
        p->set_Name(String(name));
        p->spriteData.set_Path("Tests/RobotPart");
        p->life = 40;
        return p;
    };
    data->partArray = Array<std::shared_ptr<RobotData::RobotPartData>>{part("body"), part("arm")};
    auto chain = std::make_shared<RobotData::RobotJointData>();
    chain->startPartName = String("body");
    chain->endPartName = String("arm");
    chain->joint.set_Path("Tests/RobotJoint");
    chain->jointCount = 6;
    chain->curvature = Fix(0x8000);
    data->jointArray = Array<std::shared_ptr<RobotData::RobotJointData>>{chain};
    auto swing = std::make_shared<CharacterData::Hit>();
    swing->damages = Fix::from_int(3);
    swing->hitFreezeDuration = 4;
    data->hitArray = Array<std::shared_ptr<CharacterData::Hit>>{swing};
    const FixVec3 reach(Fix::from_int(3), Fix::One, Fix());
    const FixVec3 rest(Fix::from_int(2), Fix::from_int(2), Fix());
    // One swing of the arm: it leaves rest in an arch, reaches out at frame `at` and is back at
    // frame `back`. The hit window opens and the shake fires at full reach. With arm(12, 30) the
    // window covers frames 12 to 29, since the closing key takes effect on its own frame.
    auto arm = [&](int32_t at, int32_t back) {
        return track("arm", {pos_key(0, rest, CurveKeyTypeEnum::smooth, Fix::One), pos_key(at, reach), pos_key(back, rest),
                             hit_key(at, 0), hit_key(back, -1), shake_key(at)});
    };
    data->animationArray = Array<std::shared_ptr<RobotAnimation>>{
        robot_animation("Hidden", 12), robot_animation("Spawn", 20, {arm(10, 18)}), robot_animation("Idle", 30),
        robot_animation("ChangeChar", 10),
        robot_animation("AttackSwing", 36, {arm(12, 30)}, utils::ComparisonEnum::greaterOrEqual, 2, 0),
        robot_animation("IdleBreathe", 24, {track("body", {pos_key(0, FixVec3()), pos_key(12, FixVec3(Fix(), Fix(0x4000), Fix()))})},
                        utils::ComparisonEnum::greaterOrEqual, 1, 0)};
    data->seatPartName = String("body");
    data->seatPosition = FixVec3(Fix(), Fix::One, Fix());
    data->potentialDriverCharacterArray =
        Array<AssetRef_s<CharacterData>>{AssetRef_s<CharacterData>(String(sample_stage::fighterPath))};
    data->swapTime = 16;
    // The cooldown is in seconds, so 2 is 120 frames, while the swap time above is already in
    // frames. healLife is added per frame, here 1/16 of a point.
    data->swapCooldown = Fix::from_int(2);
    data->healLife = Fix(0x1000);
    return data;
}

class RobotCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::put_asset("Tests/RobotPart", robot_sprite("Tests/RobotPart"));
        test_support::put_asset("Tests/RobotJoint", robot_sprite("Tests/RobotJoint"));
        test_support::put_asset("Tests/Robot", walker());
    }
    // Takes the made-up assets out again so that they don't stay behind for later tests.
    void TearDown() override
    {
        test_support::drop_asset<AnimatedSpriteData>("Tests/RobotPart");
        test_support::drop_asset<AnimatedSpriteData>("Tests/RobotJoint");
        test_support::drop_asset<RobotData>("Tests/Robot");
    }
};

TEST_F(RobotCopy, ACopySteppedOnAnotherThreadStaysEqualToTheLiveGame)
{
    SampleStageGame stage(4, 2);
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    for (int32_t x : {6, 14}) {
        auto robot = level.spawn_robot(AssetRef_s<RobotData>(String("Tests/Robot")),
                                       FixVec3(Fix::from_int(x), Fix(), -Fix::from_int(3)));
        robot->isActive = true;
    }
    // The clone comes after the robots are spawned and activated; taken earlier, it would lack
    // them and differ on the first frame.
    auto copy = reflection::deep_clone(live);
    const std::vector<FrameInputs> record = scripted_record();
    bool boarded = false;
    bool attacked = false;
    bool partHit = false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        const FrameInputs& inputs = record[static_cast<size_t>(frame)];
        live->advance_one_frame(inputs, true);
        // A new thread for each frame starts with fresh thread-local values, so the copy has
        // nothing to go on from its previous step except its own state. The thread drops its
        // global pointers before it ends.
        std::thread other([&] {
            copy->advance_one_frame(inputs, true);
            game::state = nullptr;
            game::character = nullptr;
        });
        // The join has to come before the comparison, which reads the copy that the thread was
        // changing.
        other.join();
        game::state = live;
        ASSERT_TRUE(reflection::deep_equals(live, copy)) << frame;
        // The two games lie at different addresses, so equal hashes also show that the hash
        // depends on contents and not on pointers.
        ASSERT_EQ(state_hash(*live), state_hash(*copy)) << frame;
        for (const auto& robot : level.robotList) {
            // A uid of 0 stands for an empty driver place.
            boarded |= robot->driverUids[0] != 0;
            attacked |= robot->Animation()->Name() == String("AttackSwing");
        }
        for (const auto& object : level.physicalObjectList)
            if (auto* part = dynamic_cast<RobotPartInstance*>(object.get()))
                partHit |= part->hitFreezeTimer > Fix() || part->hitObjectList.Count() > 0;
    }
    EXPECT_TRUE(boarded);
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(partHit);
}

}  // namespace
