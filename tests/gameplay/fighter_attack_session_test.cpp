// A player's fighter on the sample stage with one enemy, driven by a
// scripted input record through the player controller: it walks, chains
// X -> X -> X inside the link windows, jumps and kicks in the air, throws
// its special and its star move. The moves it performs, and the frames at
// which each starts, are the record's; a deep copy stepped quietly on
// another thread stays equal every frame, and the hashes of the whole run
// are one pinned value.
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

constexpr int32_t frames = 600;
constexpr uint8_t stickRight = 128;  // the encoded angle of a stick pushed to the right

// The scripted record of player 0: buttons pressed on single frames.
std::vector<FrameInputs> scripted_record()
{
    std::vector<FrameInputs> record(frames);
    const auto press = [&](int32_t frame, uint8_t bit) { record[static_cast<size_t>(frame)][0].set(bit); };
    for (int32_t frame = 10; frame < 40; ++frame) {  // walk toward the enemy
        record[static_cast<size_t>(frame)][0].encodedStickAngle = stickRight;
        press(frame, Inputs::stickPushedBit);
        press(frame, Inputs::stickButtBit);
    }
    for (const int32_t frame : {60, 66, 71}) press(frame, Inputs::attackXBit);  // the chain, in its windows
    press(140, Inputs::jumpBit);
    press(150, Inputs::attackXBit);  // the air kick
    press(260, Inputs::attackYBit);  // the special
    press(360, Inputs::starMoveBit);  // the star move, fury preset
    return record;
}

std::string move_name(const Character& character)
{
    const auto move = character.CurrentMoveData();
    return move ? std::string(move->name.view_or_empty()) : std::string();
}

TEST(FighterAttackSession, TheScriptedFighterPerformsItsMovesAtTheirFramesAndAQuietCopyFollows)
{
    SampleStageGame stage(1, 1);
    stage.global->playerArray[0].ctrlOptionStarMoveButtonActive = true;
    asset_cache::get<GameplayConfigData>(String(sample_stage::gameplayConfigPath))->furyEnabled = true;
    const std::shared_ptr<GameState> live = stage.state;
    const std::shared_ptr<Character> fighter = live->get_ActiveLevelState()->characterList[0];
    ASSERT_TRUE(fighter->IsPlayer());
    game::character = fighter;
    fighter->set_Fury(Fix::from_int(225));
    game::character = nullptr;
    const auto copy = reflection::deep_clone(live);

    const std::vector<FrameInputs> record = scripted_record();
    std::vector<std::pair<int32_t, std::string>> starts;
    std::vector<uint64_t> liveHashes;
    std::string current;
    for (int32_t frame = 0; frame < frames; ++frame) {
        live->advance_one_frame(record[static_cast<size_t>(frame)], true);
        liveHashes.push_back(state_hash(*live));
        const std::string name = move_name(*fighter);
        if (name != current && !name.empty()) starts.emplace_back(frame, name);
        current = name;
    }
    const std::vector<std::pair<int32_t, std::string>> expected{
        {60, "Punch1"}, {66, "Punch2"}, {71, "Punch3"}, {150, "JumpKick"}, {260, "Special"}, {360, "Fury"}};
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(fighter->life, Fix::from_int(sample_stage::fighterMaxLife - 20));
    EXPECT_EQ(fighter->fury, Fix());

    expect_copy_followed_the_run(copy, live, record, liveHashes, 0x9f928205c331a6d0ull);
}

}  // namespace
