// The sample game's challenges as a player meets them, in a real window
// under Xvfb with a pad SDL makes up: CHALLENGES in the main menu lists the
// tiers (the second locked until the first is ranked), the first tier lists
// its challenges by the names that say their goals, and the first, the
// clock race, starts after character selection; in the game the HUD shows
// its name (the loading screen before it does too) over its three stars,
// gold while the clock still reaches them.
// Cleared in time, the challenge ends won: its summary names it and the save
// game keeps its best score. Left to wait, its clock runs out, the players
// are knocked out, and the challenge starts again with a full clock, every
// star grey just before the end.
//
// The program is stepped one logic tick at a time, each game from a fixed
// seed; the script presses through the menus and, in the game, reads the
// game state to steer as a player watching the screen would (window_play.h).

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/screens/challenge_select_screen.h"
#include "_VuvoViduVer/MetaGame/screens/challenge_tier_screen.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "data_folder/levels_challenges.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gui/gui_text_instance.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "framework/data_folders.h"
#include "schema/save_game.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace program_window;
using namespace window_play;
using Campaign = GameMode::ChallengeOrCampaign;

std::shared_ptr<Campaign> campaign()
{
    return std::dynamic_pointer_cast<Campaign>(online::GlobalState()->gameMode);
}

// The texts one drawn frame shows, and its picture.
struct Look {
    std::set<std::string> texts;
    Picture picture;
};

Look look()
{
    Look made;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) { made.texts.insert(std::string(text.text)); };
    made.picture = draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    return made;
}

// The HUD's three challenge stars, each read at its middle: how many show
// the winnable gold and how many the failed grey. They sit along a bar
// under the players' panels at their thresholds' shares of it (a quarter,
// a half and three quarters of its 300 layout pixels, from x 810).
struct Stars {
    int32_t gold = 0;
    int32_t grey = 0;
};

Stars stars(const Picture& picture)
{
    Stars counted;
    for (const float share : {0.25f, 0.5f, 0.75f}) {
        const fna::Color& c = picture.at(static_cast<int32_t>((810 + 300 * share) * static_cast<float>(picture.width) / 1920),
                                         272 * picture.height / 1080);
        counted.gold += c.R > 230 && c.G > 170 && c.G < 230 && c.B < 80;
        counted.grey += c.R > 80 && c.R < 100 && c.G > 80 && c.G < 100 && c.B > 90 && c.B < 110;
    }
    return counted;
}

bool in_clock_race()
{
    const auto mode = campaign();
    return in_stage(0) && mode->mode == Campaign::ModeEnum::challenge && mode->tierId == 1;
}

// From the title through CHALLENGES, its tiers and tier 1's challenges
// (each screen looked at), and character selection into the clock race.
void start_the_clock_race(VirtualPad& pad)
{
    ASSERT_TRUE(play_until([] { return top_screen<program::MainMenuScreen>() != nullptr; }, tap_a(pad), 600,
                           "reached the main menu"));
    ASSERT_TRUE(play_until([] { return main_menu_on(program::MenuScreen::SubmenuEnum::challenges); }, [&](int32_t tick) {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, tick % 12 == 6);
    }, 300, "moved to CHALLENGES"));
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

    ASSERT_TRUE(play_until([] { return top_screen<program::ChallengeTierScreen>() != nullptr; }, tap_a(pad), 300,
                           "opened the tiers"));
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    const program::ChallengeTierScreen& tiers = *top_screen<program::ChallengeTierScreen>();
    ASSERT_EQ(tiers.entry_count(), 2);
    EXPECT_FALSE(tiers.entry_at(0)->IsLocked());
    EXPECT_TRUE(tiers.entry_at(1)->IsLocked()) << "tier 2 waits for tier 1's ranks";
    EXPECT_EQ(tiers.screenTip.str(), "Finish the tiers before to unlock the next one");
    const Look tierList = look();
    EXPECT_TRUE(tierList.texts.contains("Challenges")) << "the title";
    EXPECT_TRUE(tierList.texts.contains("Tier 1  -  D")) << "tier 1 with its average rank";
    EXPECT_TRUE(tierList.texts.contains("Tier 2")) << "tier 2, locked, without one";

    ASSERT_TRUE(play_until([] { return top_screen<program::ChallengeSelectScreen>() != nullptr; }, tap_a(pad), 300,
                           "opened tier 1"));
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(campaign()->tierId, 1);
    const Look challengeList = look();
    for (const char* text : {"Tier 1", "Clear in 90 seconds", "Hold out 40 seconds"})
        EXPECT_TRUE(challengeList.texts.contains(text)) << text;

    bool choseFighter = false;
    std::set<std::string> whileLoading;
    const auto through_menus = tap_a(pad);
    ASSERT_TRUE(play_until(in_clock_race, [&](int32_t tick) {
        choseFighter = choseFighter || top_screen<program::CharacterSelectionScreen>() != nullptr;
        if (whileLoading.empty() && top_screen<program::LoadingScreen>()) whileLoading = look().texts;
        through_menus(tick);
    }, 3000, "started the clock race"));
    EXPECT_TRUE(choseFighter);
    EXPECT_TRUE(whileLoading.contains("Clear in 90 seconds")) << "the loading screen before it names it";
    EXPECT_EQ(campaign()->difficultyId, -1) << "challenges have no difficulty";
}

class SampleChallengesWindow : public SampleWindowTest {
protected:
    SampleChallengesWindow() : SampleWindowTest(640, 360, Fonts::needed) {}
};

}  // namespace

TEST_F(SampleChallengesWindow, TheClockRaceClearedInTimeIsWonAndKeptInTheSaveGame)
{
    play([](VirtualPad& pad) {
        start_the_clock_race(pad);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(game::IsChallengeMode());
        EXPECT_GT(game::state->challengeScore, levels_challenges::clockRaceFrames - 60) << "the clock starts full";
        const Look opening = look();
        EXPECT_TRUE(opening.texts.contains("Clear in 90 seconds")) << "the HUD names the challenge";
        const Stars full = stars(opening.picture);
        EXPECT_EQ(full.gold, 3) << "three stars within reach";

        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); });
        int32_t scoreWhenWon = -1;
        ASSERT_TRUE(play_until([] { return top_screen<program::StageSummaryScreen>() != nullptr; }, [&](int32_t tick) {
            if (game::state && game::state->challengeIsOver && scoreWhenWon < 0) scoreWhenWon = game::state->challengeScore;
            fighter(tick);
        }, levels_challenges::clockRaceFrames, "cleared the street in time"));
        EXPECT_EQ(fight.foesSeen.size(), 2u) << "two punks";
        EXPECT_EQ(fight.foesDown, fight.foesSeen);
        EXPECT_GT(scoreWhenWon, 0) << "won with time left; the clock stopped there";
        EXPECT_TRUE(look().texts.contains("Clear in 90 seconds")) << "the summary names the challenge";

        ASSERT_TRUE(play_until([] { return !program::shell().in_gameplay() && !top_screen<program::StageSummaryScreen>(); },
                               tap_a(pad), 3000, "left the summary"));
        EXPECT_GE(program::saveGame->get_challenge_best_score(1, -1, 0), 0) << "the challenge's best result";
        const auto save = unbox<std::shared_ptr<SaveGame>>(reflection::bin_deserialize_from_file(
            platform::get_save_file_path("Save.bin"), type_of<std::shared_ptr<SaveGame>>()));
        ASSERT_NE(save, nullptr);
        bool kept = false;
        for (const std::shared_ptr<SaveGame::StageBestResults>& result : save->stageResultList)
            kept = kept || result->leaderboardId == String("challenge_t1_s1");
        EXPECT_TRUE(kept) << "written to the save file under the challenge's id";
    });
}

TEST_F(SampleChallengesWindow, TheClockRaceLeftToWaitRunsOutKnocksThePlayerOutAndStartsAgain)
{
    play([](VirtualPad& pad) {
        start_the_clock_race(pad);
        if (testing::Test::HasFatalFailure()) return;
        // The player stays at the start, short of the fight: nobody comes,
        // and the stars go grey as the clock runs down.
        const int32_t lastSecond = levels_challenges::clockRaceFrames - 60;
        ASSERT_TRUE(play_until([&] { return game::state && game::state->framesElapsed >= lastSecond; }, [](int32_t) {},
                               levels_challenges::clockRaceFrames, "waited to the last second"));
        const Stars late = stars(look().picture);
        EXPECT_EQ(late.grey, 3) << "below every star's threshold";

        bool gameOver = false;
        ASSERT_TRUE(play_until([&] {
            gameOver = gameOver || (game::state && game::state->isGameOver);
            return gameOver && in_clock_race() && !game::state->isGameOver;
        }, [](int32_t) {}, 3000, "lost the challenge and started it again"));
        EXPECT_LT(game::state->framesElapsed, 60) << "a new game";
        EXPECT_GT(game::state->challengeScore, levels_challenges::clockRaceFrames - 60) << "with a full clock";
        EXPECT_TRUE(game::get_character_by_player_id(0)->life > Fix()) << "back on its feet";
    });
}
