// A player's fighter on the sample stage walks up to an enemy and punches:
// the first punch takes exactly its damage (scaled by the co-op row's
// damage factor), scores it, counts it in the combo, fills both fighters'
// fury, freezes both and stuns the enemy for its 30 frames; then the chains
// knock the enemy down until it dies and leaves the level. A deep copy
// stepped quietly on another thread stays equal every frame, and the whole
// run is one pinned hash.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;
using K = CharacterStateKind;

constexpr int32_t frames = 600;
constexpr uint8_t stickRight = 128;
constexpr int32_t firstPunch = 20;

// Player 0 steps right, punches once, then chains three punches a second.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 0; frame < frames; ++frame) {
        Inputs& input = record[static_cast<size_t>(frame)][0];
        if (frame < 2) {
            input.encodedStickAngle = stickRight;
            input.set(Inputs::stickPushedBit);
            input.set(Inputs::stickButtBit);
        }
        // A chain of three punches a second, and time for the body to come down.
        if (frame == firstPunch || (frame > 80 && frame % 60 < 18 && frame % 6 == 0)) input.set(Inputs::attackXBit);
    }
    return record;
}

class FighterHitsSession : public ::testing::Test {
protected:
    // The stage with one enemy two units in front of the player, facing it.
    void start(Fix damageGiven)
    {
        stage = std::make_unique<SampleStageGame>(1, 1);
        GameplayConfigData& config = *asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
        config.furyEnabled = true;
        CoopConfig_s row;
        row.damageGivenMultiplier = damageGiven;
        row.damageTakenMultiplier = Fix::from_int(1);
        config.coopConfigByPlayerCount = Array<CoopConfig_s>{row};
        live = stage->state;
        const auto& characters = live->get_ActiveLevelState()->characterList;
        player = characters[0];
        enemy = characters[1];
        ASSERT_TRUE(player->IsPlayer());
        ASSERT_FALSE(enemy->IsPlayer());
        enemy->init_position(player->Position() + FixVec3(Fix::from_int(2), Fix(), Fix()));
        enemy->change_direction(Fix::from_int(-1));
    }

    // Steps to the frame the enemy's life first falls; that frame, or -1.
    int32_t step_to_first_hit(const std::vector<FrameInputs>& record, int32_t& frame)
    {
        const Fix before = enemy->life;
        for (; frame < frames; ++frame) {
            live->advance_one_frame(record[static_cast<size_t>(frame)], true);
            if (enemy->life != before) return frame++;
        }
        return -1;
    }

    std::unique_ptr<SampleStageGame> stage;
    std::shared_ptr<GameState> live;
    std::shared_ptr<Character> player;
    std::shared_ptr<Character> enemy;
};

TEST_F(FighterHitsSession, TheFirstPunchIsWorthItsDamageAndStunsTheEnemyForItsThirtyFrames)
{
    start(Fix::from_int(1));
    const GameplayConfigData& config = game::Config();
    const std::vector<FrameInputs> record = scripted_record();
    int32_t frame = 0;
    const int32_t hitFrame = step_to_first_hit(record, frame);
    ASSERT_GT(hitFrame, firstPunch);
    const Fix max = Fix::from_int(sample_stage::fighterMaxLife);
    EXPECT_EQ(enemy->life, max - Fix::from_int(12));
    EXPECT_EQ(live->playerStateArray[0].score, 12);
    EXPECT_EQ(live->get_ComboTotalDamages(), Fix::from_int(12));
    EXPECT_EQ(player->fury, Fix::from_int(12));
    EXPECT_EQ(enemy->fury, Fix::from_int(12) * config.furyGainWhenDamageTakenCoef);
    EXPECT_EQ(player->hitFreezeTimer, Fix::from_int(20));
    EXPECT_EQ(enemy->hitFreezeTimer, Fix::from_int(20));
    EXPECT_EQ(enemy->StateKind(), K::StandHit);
    // 20 frames of freeze, then the stun's 30 frames and one more update.
    for (; frame < hitFrame + 51; ++frame) live->advance_one_frame(record[static_cast<size_t>(frame)], true);
    EXPECT_EQ(enemy->StateKind(), K::StandHit);
    live->advance_one_frame(record[static_cast<size_t>(frame++)], true);
    EXPECT_EQ(enemy->StateKind(), K::StandWalk);
}

TEST_F(FighterHitsSession, TheCoopRowsDamageFactorScalesTheHit)
{
    start(Fix(0x18000));
    const std::vector<FrameInputs> record = scripted_record();
    int32_t frame = 0;
    ASSERT_GT(step_to_first_hit(record, frame), 0);
    EXPECT_EQ(enemy->life, Fix::from_int(sample_stage::fighterMaxLife - 18));
}

TEST_F(FighterHitsSession, TheChainsKnockTheEnemyDownUntilItDiesAndAQuietCopyFollows)
{
    start(Fix::from_int(1));
    const auto copy = reflection::deep_clone(live);
    const std::vector<FrameInputs> record = scripted_record();
    std::vector<uint64_t> liveHashes;
    bool knockedDown = false;
    int32_t removedAt = -1;
    const auto& characters = live->get_ActiveLevelState()->characterList;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        knockedDown |= enemy->StateKind() == K::OnGround;
        if (removedAt < 0 && !characters.Contains(enemy)) removedAt = frame;
    }
    EXPECT_TRUE(knockedDown);
    EXPECT_LE(enemy->life, Fix());
    EXPECT_GE(removedAt, 0) << "the dead enemy leaves the level";

    expect_copy_followed_the_run(copy, live, record, liveHashes, 0xb99e308e03264f2bull);
}

}  // namespace
