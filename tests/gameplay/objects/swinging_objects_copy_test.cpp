// Balls and switches in a running game on the sample stage: a deep copy
// stepped quietly on a second thread keeps the live game's hash every frame.
#include "core/fix_math.h"
#include "data_folder/sample_stage.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/ball_instance.h"
#include "gameplay/state_hash.h"
#include "persistence/reflection.h"
#include "support/cached_assets.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;

// Length of both the input record and the live run, so the two hash lists line up frame by frame.
constexpr int32_t frames = 600;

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
                // Player 0 punches on frames 60, 90, 120 and so on, player 1 seven frames later on
                // 67, 97, 127, so the two never press in the same frame.
                input.set(Inputs::attackXBit);
            }
        }
    return record;
}

std::shared_ptr<AnimatedSpriteData> ball_sprite()
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->set_Name(String("Swing"));
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(4);
    AnimatedSpriteData::Box_s hit;
    // One unit wide and one high, 2 to 3 below the sprite's origin, for a ball whose fixtureHeight
    // is 3.
    hit.box = BoundingBox2d_s(-0.5f, -3.0f, 0.5f, -2.0f);
    hit.type = CollisionBoxEnum::hit;
    hit.duration = 4;
    // Copied once the box and duration are set, so the ball can be hit exactly where it hits. The
    // duration of 4 matches the four frames, which leaves no frame without boxes.
    AnimatedSpriteData::Box_s hurt = hit;
    hurt.type = CollisionBoxEnum::hurtOverride;
    animation->boxArray = Array<AnimatedSpriteData::Box_s>{hit, hurt};
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
    // Called by hand after the arrays are filled, with the path under which SetUp caches the
    // sprite.
    sprite->on_root_asset_modified(String("Tests/BallSprite"));
    return sprite;
}

class SwingingObjectsCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::put_asset("Tests/BallSprite", ball_sprite());
        auto ball = std::make_shared<BallData>();
        ball->sprite.set_Path("Tests/BallSprite");
        ball->fixtureHeight = Fix::from_int(3);
        ball->mass = Fix::from_int(4);
        ball->timeBetweenHits = 20;
        // The first round stores the entry for force 0, the second rebuilds the array with forces
        // 0 and 1, whose horizontal forces are 2 and 3. entry->hit is written without being
        // created here, so it relies on ForceHit_s making its own hit.
        for (int32_t force : {0, 1}) {
            auto entry = std::make_shared<BallData::ForceHit_s>();
            entry->force = force;
            entry->hit->horizontalForce = Fix::from_int(2 + force);
            entry->hit->hitFreezeDuration = 3;
            ball->hitByForce = force == 0 ? Array<std::shared_ptr<BallData::ForceHit_s>>{entry}
                                          : Array<std::shared_ptr<BallData::ForceHit_s>>{ball->hitByForce[0], entry};
        }
        test_support::put_asset("Tests/Ball", ball);
        for (ActivationTypeEnum type : {ActivationTypeEnum::pressPickupButton, ActivationTypeEnum::pressurePlate,
                                        ActivationTypeEnum::hit}) {
            auto data = std::make_shared<ActivableData>();
            data->activationType = type;
            data->deactivateTimerDuration = 40;
            test_support::put_asset(path(type), data);
        }
    }

    void TearDown() override
    {
        test_support::drop_asset<AnimatedSpriteData>("Tests/BallSprite");
        test_support::drop_asset<BallData>("Tests/Ball");
        for (ActivationTypeEnum type : {ActivationTypeEnum::pressPickupButton, ActivationTypeEnum::pressurePlate,
                                        ActivationTypeEnum::hit})
            test_support::drop_asset<ActivableData>(path(type));
    }

    // SetUp, TearDown and the test all get the path here, so what is spawned and dropped is what
    // was cached for that type.
    static std::string path(ActivationTypeEnum type) { return "Tests/Activable" + std::to_string(static_cast<int>(type)); }
};

// The copy is taken after the balls and switches are spawned and before the first frame, so both
// games start equal. It is stepped after the live run has finished, and comparing the whole hash
// lists catches a difference in any single frame.
TEST_F(SwingingObjectsCopy, AQuietCopyOnAnotherThreadFollowsTheLiveGame)
{
    SampleStageGame stage(4, 2);
    const std::shared_ptr<GameState> live = stage.state;
    LevelState& level = *live->get_ActiveLevelState();
    std::vector<std::shared_ptr<BallInstance>> balls;
    // Raw values of -3000, 0 and 3000 repeat over the six balls, so they start in three different
    // ways.
    for (int32_t i = 0; i < 6; ++i)
        balls.push_back(level.spawn_ball(AssetRef_s<BallData>(String("Tests/Ball")),
                                         FixVec3(Fix::from_int(5 + i), Fix(), -Fix::from_int(3)), Fix(3000 * (i % 3 - 1))));
    // Filled two per type, at x = 4 and x = 8, so index 2 is the first pressure plate.
    std::vector<std::shared_ptr<ActivableInstance>> switches;
    for (ActivationTypeEnum type : {ActivationTypeEnum::pressPickupButton, ActivationTypeEnum::pressurePlate,
                                    ActivationTypeEnum::hit})
        for (int32_t x : {4, 8})
            switches.push_back(level.spawn_activable(AssetRef_s<ActivableData>(String(path(type))),
                                                     FixVec3(Fix::from_int(x), Fix(), -Fix::from_int(3)), 10, -1));
    const auto copy = reflection::deep_clone(live);
    const std::vector<FrameInputs> record = scripted_record();
    std::vector<uint64_t> liveHashes;
    // These two flags show that the run did something: equal hashes of a stage where nothing swung
    // or was pressed would prove little.
    bool swung = false;
    bool pressed = false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        // The threshold 0x1000 is 4096, above the raw 3000 given at the spawn.
        for (const auto& ball : balls) swung |= math::abs(ball->sprite->rotation) > Fix(0x1000);
        pressed |= switches[2]->state == ActivableInstance::StateEnum::activated;
    }
    EXPECT_TRUE(swung);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(quiet_copy_hashes(copy, record), liveHashes);
}

}  // namespace
