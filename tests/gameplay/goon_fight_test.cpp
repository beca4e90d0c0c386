// Three goons of the sample stage against a player who stands still: they
// walk in through their attack token one at a time and punch. Each comes
// within its Punch detector, no two attack at once, the token is held by one
// at most and the target's token flag says exactly that; the goons' punches
// land, each taking the Punch's damage off the player; a deep copy stepped
// quietly on another thread stays equal every frame.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "support/alloc_counter.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using sample_stage::FrameInputs;

constexpr int32_t frames = 600;

AiCharacterController& ai_of(const Character& goon) { return static_cast<AiCharacterController&>(*goon.controller); }

int32_t goon_tokens_held(const std::vector<std::shared_ptr<Character>>& goons)
{
    int32_t held = 0;
    for (const std::shared_ptr<Character>& goon : goons)
        for (const AiToken_s& token : ai_of(*goon).tokenList)
            if (token.token == AiTokenEnum::goonAttack) ++held;
    return held;
}

class GoonFight : public ::testing::Test {
protected:
    void SetUp() override
    {
        live = stage.state;
        player = live->get_ActiveLevelState()->characterList[0];
        ASSERT_TRUE(player->IsPlayer());
        LevelState& level = *live->get_ActiveLevelState();
        for (const int32_t depth : {1, 2, 4}) {
            const FixVec2 point(player->X() + Fix::from_int(12), Fix::from_int(depth));
            goons.push_back(level.spawn_npc(AssetRef_s<CharacterData>(String(sample_stage::goonPath)),
                                            game::level_position_to_world_position(point, Fix()), -1, -1, String(), 0,
                                            -1, Fix::from_int(-1)));
        }
    }

    SampleStageGame stage{0, 1};
    std::shared_ptr<GameState> live;
    std::shared_ptr<Character> player;
    std::vector<std::shared_ptr<Character>> goons;
};

TEST_F(GoonFight, GoonsTakeTurnsThroughTheirTokenToPunchAStandingPlayerAndAQuietCopyFollows)
{
    const auto copy = reflection::deep_clone(live);
    const std::shared_ptr<CharacterData::Move> punch = goons[0]->Data()->get_move(String("Punch"));
    ASSERT_TRUE(punch);
    std::vector<bool> reached(goons.size(), false);
    std::vector<bool> attacked(goons.size(), false);
    int32_t punchesLanded = 0;
    std::vector<uint64_t> liveHashes;
    for (int32_t frame = 0; frame < frames; ++frame) {
        const Fix lifeBefore = player->life;
        live->advance_one_frame(FrameInputs{}, true);
        liveHashes.push_back(state_hash(*live));
        if (player->life != lifeBefore) {
            ASSERT_EQ(lifeBefore - player->life, Fix::from_int(sample_stage::goonPunchDamage)) << "frame " << frame;
            ++punchesLanded;
        }
        int32_t attacking = 0;
        for (size_t i = 0; i < goons.size(); ++i) {
            AiCharacterController& ai = ai_of(*goons[i]);
            if (ai.isAttacking) {
                ++attacking;
                attacked[i] = true;
            }
            game::character = goons[i];
            if (ai.move_detector_intersects_target(*punch)) reached[i] = true;
            game::character = nullptr;
        }
        ASSERT_LE(attacking, 1) << "frame " << frame;
        const int32_t held = goon_tokens_held(goons);
        ASSERT_LE(held, 1) << "frame " << frame;
        ASSERT_EQ(player->get_token(AiTokenEnum::goonAttack), held == 1) << "frame " << frame;
    }
    for (size_t i = 0; i < goons.size(); ++i) EXPECT_TRUE(reached[i]) << "goon " << i;
    // Walking in ends at the attack's distance, so the goons that drew the
    // token punch and hit, one punch at a time.
    EXPECT_GE(std::count(attacked.begin(), attacked.end(), true), 2);
    EXPECT_GE(punchesLanded, 3);

    const std::vector<uint64_t> copyHashes = quiet_copy_hashes(copy, std::vector<FrameInputs>(frames));
    game::state = live;
    EXPECT_EQ(copyHashes, liveHashes);
    EXPECT_TRUE(reflection::deep_equals(copy, live));
}

// The thinking alone, frame after frame (the controllers and the level's
// line-of-sight pass; the states never run, so the trees keep choosing):
// after the warm-up nothing is allocated, the move infos, token lists,
// children's results and scratch lists keeping their room.
TEST_F(GoonFight, ThinkingAllocatesNothingAfterItsWarmUp)
{
    LevelState& level = *live->get_ActiveLevelState();
    const auto think = [&] {
        for (const std::shared_ptr<Character>& goon : goons) {
            game::character = goon;
            goon->controller->update();
        }
        game::character = nullptr;
        level.check_one_character_line_of_sight_to_target();
    };
    for (int32_t frame = 0; frame < 60; ++frame) think();
    const AllocationCounter allocations;
    for (int32_t frame = 0; frame < 3600; ++frame) think();
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
