// A survival level played end to end: seed 4242, level 0, one player kept
// alive by the test, which clears the enemies whenever the sequencer waits
// on a count or a life check, takes the first bonus and the portal. The run
// goes through the waves, the slow motion, the dispensers and the portal to
// the transition; level 1 then plays its first wave. A quiet copy stepped on
// another thread, driven the same way, hashes equal every frame.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/objects/destroyable_object_instance.h"
#include "gameplay/state_hash.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_sequencer.h"
#include "persistence/reflection.h"
#include "support/log_capture.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct RunLog {
    std::vector<uint64_t> hashes;
    int32_t dispensers = 0;
    bool slowMotion = false;
    bool portalTaken = false;
};

int32_t count_dispensers(const LevelState& level, const SurvivalConfigData& config)
{
    int32_t n = 0;
    for (const auto& object : level.physicalObjectList)
        if (auto activable = std::dynamic_pointer_cast<ActivableInstance>(object))
            n += activable->dataRef.Path() == config.bonus.Path() ? 1 : 0;
    return n;
}

// Steps the state until its session ends (or `frames` pass), playing the
// player's part as the test describes. Only the state decides what it does,
// so a copy driven on another thread does exactly the same.
RunLog play_level(GameState& state, const SurvivalConfigData& config, int32_t frames)
{
    RunLog log;
    const sample_stage::FrameInputs idle{};
    for (int32_t frame = 0; frame < frames && state.endSession == com_to_meta_game::EndSessionEnum::none; ++frame) {
        game::state = state.shared_from_this();
        LevelState& level = *state.get_ActiveLevelState();
        if (const auto player = game::get_character_by_player_id(0)) player->life = player->get_MaxLife();
        const auto wave = game::get_SurvivalWave();
        if (wave && level.survivalEventId < wave->eventList.Count()) {
            const SurvivalEventInstance* event = wave->eventList[level.survivalEventId].get();
            if (dynamic_cast<const SEvInstCountEnemies*>(event) || dynamic_cast<const SEvInstCheckEnemyLife*>(event))
                level.kill_all_enemies(true, Array<AssetRef_s<CharacterData>>::empty(), false);
            if (dynamic_cast<const SEvInstWaitForBonus*>(event)) {
                log.dispensers = count_dispensers(level, config);
                survival::on_bonus_taken(level);
            }
            if (dynamic_cast<const SEvInstWaitForPortal*>(event) && level.survivalTransitionTimer == 0) {
                survival::on_portal_selected(level);
                log.portalTaken = true;
            }
        }
        log.slowMotion = log.slowMotion || state.speedFactor < Fix::from_int(1);
        state.advance_one_frame(idle, true);
        log.hashes.push_back(state_hash(state));
    }
    return log;
}

}  // namespace

TEST(SurvivalRun, LevelZeroPlaysToTheTransitionAndLevelOneStartsAsGenerated)
{
    SurvivalData data;
    const auto live = data.start_game();
    const auto copy = reflection::deep_clone(live);
    const RunLog played = play_level(*live, *data.config, 6000);
    EXPECT_EQ(live->endSession, com_to_meta_game::EndSessionEnum::success);
    EXPECT_EQ(played.dispensers, 3);
    EXPECT_TRUE(played.slowMotion);
    EXPECT_TRUE(played.portalTaken);
    EXPECT_EQ(live->speedFactor, Fix::from_int(1));

    RunLog copied;
    std::thread other([&] {
        copied = play_level(*copy, *data.config, 6000);
        game::state = nullptr;
        game::set_SurvivalCampaign(nullptr);
    });
    other.join();
    EXPECT_EQ(copied.hashes, played.hashes);

    // The program's survival mode moves on to level 1: a new session.
    data.mode->run.levelId = 1;
    const auto next = data.start_game();
    play_level(*next, *data.config, 300);
    EXPECT_GT(next->get_ActiveLevelState()->survivalEventId + next->get_ActiveLevelState()->survivalWaveId, 0);
    const auto fresh = survival::new_campaign(4242);
    EXPECT_TRUE(reflection::deep_equals(game::get_SurvivalLevel(), survival::get_level(*fresh, 1)));

    // Another seed, other levels.
    const auto other77 = survival::new_campaign(77);
    EXPECT_FALSE(reflection::deep_equals(survival::get_level(*other77, 1), survival::get_level(*fresh, 1)));
}

// The pickups the first wave's crates were given (its leading event), and
// those the level shows once that event ran: in a crate, or lying on the
// ground (beyond the `lyingBefore` the level started with).
struct FirstWavePickups {
    int32_t given = 0;
    int32_t shown = 0;
};

FirstWavePickups first_wave_pickups(GameState& state)
{
    game::state = state.shared_from_this();
    FirstWavePickups pickups;
    const auto level = game::get_SurvivalLevel();
    const auto* crates = dynamic_cast<const SEvInstSpawnDestroyables*>(level->waveList[0]->eventList[0].get());
    if (!crates) return pickups;
    for (const auto& crate : crates->destroyableList) pickups.given += crate->pickupDataRef.IsNull() ? 0 : 1;
    LevelState& street = *state.get_ActiveLevelState();
    const int32_t lyingBefore = street.pickupList.Count();
    const sample_stage::FrameInputs idle{};
    for (int32_t frame = 0; frame < 600 && street.survivalWaveId == 0 && street.survivalEventId == 0; ++frame) {
        state.advance_one_frame(idle, true);
        game::state = state.shared_from_this();
    }
    pickups.shown = street.pickupList.Count() - lyingBefore;
    for (const auto& object : street.physicalObjectList)
        if (const auto crate = std::dynamic_pointer_cast<DestroyableObjectInstance>(object))
            pickups.shown += crate->pickupDataRef.IsNull() ? 0 : 1;
    return pickups;
}

// Each biome of the sample configuration on the first level of seed 4242's
// campaign it holds: the pickups its first wave brings all reach the street
// (the sample's one biome with crates has no crates of its own, so a pickup
// that finds no free crate lies on the ground), and the level, played to its
// transition, logs no data error.
TEST(SurvivalRun, EveryBiomesFirstLevelPlaysWithoutADataError)
{
    SurvivalData data;
    const auto campaign = survival::new_campaign(4242);
    constexpr int32_t searched = 40;
    for (int32_t biome = 0; biome < data.config->biomeArray.Length(); ++biome) {
        int32_t levelId = 0;
        while (levelId < searched && survival::get_level(*campaign, levelId)->biomeId != biome) ++levelId;
        ASSERT_LT(levelId, searched) << "no level of biome " << biome;
        data.mode->run.levelId = levelId;
        const LogLinesSince log;
        const auto game = data.start_game();
        const FirstWavePickups pickups = first_wave_pickups(*game);
        EXPECT_EQ(pickups.shown, pickups.given) << "level " << levelId;
        if (data.config->biomeArray[biome]->canSpawnDestroyables) EXPECT_GT(pickups.given, 0) << "level " << levelId;
        play_level(*game, *data.config, 6000);
        EXPECT_EQ(game->endSession, com_to_meta_game::EndSessionEnum::success) << "level " << levelId;
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("DataError"), std::string::npos) << "level " << levelId << " of biome " << biome << ": " << line;
    }
}
