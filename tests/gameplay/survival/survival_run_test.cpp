// A survival level played end to end: seed 4242, level 0, one player kept
// alive by the test, which clears the enemies whenever the sequencer waits
// on a count or a life check, takes the first bonus and the portal. The run
// goes through the waves, the slow motion, the dispensers and the portal to
// the transition; level 1 then plays its first wave. A quiet copy stepped on
// another thread, driven the same way, hashes equal every frame.
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/objects/activable_instance.h"
#include "gameplay/state_hash.h"
#include "gameplay/survival/survival_facade.h"
#include "gameplay/survival/survival_level_generator.h"
#include "gameplay/survival/survival_sequencer.h"
#include "persistence/reflection.h"
#include "support/survival_data.h"

#include <gtest/gtest.h>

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
