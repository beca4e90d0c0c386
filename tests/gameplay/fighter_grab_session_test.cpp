// A player's fighter on the sample stage walks into an enemy and grabs it
// (the front grab, the pair placed on the grab dummy), punches it twice while
// holding it and throws it; the thrown body strikes a second enemy. A deep
// copy stepped quietly on another thread stays equal every frame, and the
// whole run is one pinned hash.
#include "data_folder/sample_stage.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/state_hash.h"
#include "persistence/asset_cache.h"
#include "persistence/reflection.h"
#include "support/quiet_copy_run.h"
#include "support/sample_stage_game.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Inputs = com_to_meta_game::PlayerFrameInputs_s;
using sample_stage::FrameInputs;
using K = CharacterStateKind;

constexpr int32_t frames = 600;
constexpr uint8_t stickRight = 128;

// Player 0 steps right into the enemy, then punches twice and throws.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    for (int32_t frame = 0; frame < 3; ++frame) {
        Inputs& input = record[static_cast<size_t>(frame)][0];
        input.encodedStickAngle = stickRight;
        input.set(Inputs::stickPushedBit);
        input.set(Inputs::stickButtBit);
    }
    // Each punch freezes both for 20 frames: the next input comes after it.
    for (const int32_t frame : {40, 70}) record[static_cast<size_t>(frame)][0].set(Inputs::attackXBit);
    record[100][0].set(Inputs::attackYBit);
    return record;
}

std::string move_name(const Character& character)
{
    const auto move = character.CurrentMoveData();
    return move ? std::string(move->name.view_or_empty()) : std::string();
}

TEST(FighterGrabSession, APlayerGrabsAnEnemyPunchesItAndThrowsItIntoAnother)
{
    SampleStageGame stage(2, 1);
    GameplayConfigData& config = *asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath));
    CoopConfig_s row;
    row.damageGivenMultiplier = Fix::from_int(1);
    row.damageTakenMultiplier = Fix::from_int(1);
    config.coopConfigByPlayerCount = Array<CoopConfig_s>{row};
    const std::shared_ptr<GameState> live = stage.state;
    const auto& characters = live->get_ActiveLevelState()->characterList;
    const std::shared_ptr<Character> player = characters[0];
    const std::shared_ptr<Character> held = characters[1];
    const std::shared_ptr<Character> struck = characters[2];
    ASSERT_TRUE(player->IsPlayer());
    held->init_position(player->Position() + FixVec3(Fix(75366), Fix(), Fix()));  // 1.15: within reach
    held->change_direction(Fix::from_int(-1));
    struck->init_position(player->Position() + FixVec3(Fix::from_int(4), Fix(), Fix()));
    struck->change_direction(Fix::from_int(-1));
    const auto copy = reflection::deep_clone(live);

    const std::vector<FrameInputs> record = scripted_record();
    std::vector<std::pair<int32_t, std::string>> starts;
    std::vector<uint64_t> liveHashes;
    std::string current;
    int32_t grabbedAt = -1;
    FixVec3 grabberAt, heldAt;
    bool thrown = false;
    bool throwHit = false;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        const std::string name = move_name(*player);
        if (name != current && !name.empty()) starts.emplace_back(frame, name);
        current = name;
        if (grabbedAt < 0 && player->grabbedCharacterUidList.Count() > 0) {
            grabbedAt = frame;
            grabberAt = player->Position();
            heldAt = held->Position();
        }
        thrown |= held->state_is(K::AirHit);
        throwHit |= player->_throwHitId == 0;
    }
    ASSERT_GE(grabbedAt, 0) << "never grabbed";
    EXPECT_EQ(held->GrabSource(), nullptr);
    // The held body sits on the dummy, 0.8 in front and 0.04 behind.
    EXPECT_EQ(heldAt.x - grabberAt.x, Fix(0xcccd));
    EXPECT_EQ(heldAt.z - grabberAt.z, Fix(-2621));
    // The second punch restarts the same move (its damage shows it below).
    const std::vector<std::pair<int32_t, std::string>> expected{
        {grabbedAt, "GrabFront"}, {40, "GrabPunch"}, {100, "Throw"}};
    EXPECT_EQ(starts, expected);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(throwHit) << "the throw's frame names the hit the grab pass deals";
    const Fix max = Fix::from_int(sample_stage::fighterMaxLife);
    EXPECT_EQ(held->life, max - Fix::from_int(5 + 5 + 15));
    EXPECT_EQ(struck->life, max - Fix::from_int(10)) << "the thrown body's own hit strikes the second enemy";

    expect_copy_followed_the_run(copy, live, record, liveHashes, 0x1e4aa50ae2fb0f86ull);
}

}  // namespace
