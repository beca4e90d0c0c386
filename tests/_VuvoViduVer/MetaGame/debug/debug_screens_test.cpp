// The development screens, which nothing in the program opens: the
// progression screen's board and score, the replay list's pages and its
// playback, the level-test and video lists.
#include "_VuvoViduVer/MetaGame/debug/debug_replay_screen.h"
#include "_VuvoViduVer/MetaGame/debug/debug_videos_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_level_test.h"
#include "_VuvoViduVer/MetaGame/debug/level_test_screen.h"
#include "_VuvoViduVer/MetaGame/debug/progression_debug_screen.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "framework/data_folders.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/online_session.h"
#include "schema/replay_data.h"
#include "schema/save_game.h"
#include "support/fresh_process.h"
#include "support/hashing_stepped_game.h"
#include "support/recording_shell_links.h"
#include "support/temp_folder.h"
#include "support/test_save_folder.h"
#include "support/thrown_message.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Campaign = GameMode::ChallengeOrCampaign;

// Option 1 is driven through a real pad press and the tick that polls it, then the saved record is
// compared with the score the screen shows.
TEST(ProgressionDebug, TheArcadeRunIsTierZeroAndOption1WritesTheRanksScore)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // This pattern puts the board id and the score into the entry's text, which the test
        // compares below.
        world.root->add_texts("en", {{"DBG_LEADERBOARDS", "{0}: {1}"}});
        auto& config = *world.root->metaGameConfig;
        // One default difficulty mode, one tier and one stage are enough for the boards that the
        // test reads.
        config.campaignDifficultyModeArray = {std::make_shared<MetaGameConfigData::CampaignDifficultyMode>()};
        config.challengeTierArray = {std::make_shared<MetaGameConfigData::ChallengeTier>()};
        config.challengeTierArray[0]->stageArray = {std::make_shared<MetaGameConfigData::Stage>()};
        config.challengeTierArray[0]->stageArray[0]->sRankPar = 10000;

        auto screen = std::make_shared<program::ProgressionDebugScreen>();
        program::mainMenu.add_screen(screen);
        EXPECT_EQ(menu_entry_texts(*screen)[5], "*DBG_CHR_OR_MP_ID");
        screen->choice->mode = Campaign::ModeEnum::arcade;
        // Tier 3 is not in the one-element tier array; it is set so that the reset to 0 for an
        // arcade run can be seen after the tick.
        screen->choice->tierId = 3;
        screen->choice->difficultyId = 2;
        screen->choice->rank = program::RankEnum::S;
        screen->choice->chrOrMultiplayerId = String("3p");
        world.pads->pads[0].x = true;  // option 1
        world.tick();
        world.pads->pads[0].x = false;
        EXPECT_EQ(screen->choice->tierId, 0);
        EXPECT_EQ(screen->leaderboardId.str(), "arcade_d2");
        EXPECT_EQ(screen->leaderboardIdMenuEntry->text.str(), "arcade_d2: " + std::to_string(screen->score));
        bool created = false;
        // The lookup creates a missing record, so the score alone would not prove that option 1
        // saved one; the created flag staying false does.
        EXPECT_EQ(program::saveGame->get_or_create_stage_results(String("arcade_d2"))->get_or_create_results(String("3p"), created)->score,
                  screen->score);
        EXPECT_FALSE(created);

        screen->unlock_all();
        EXPECT_FALSE(program::saveGame->get_or_create_stage_results(String("challenge_t0_s1_d0"))
                         ->get_or_create_results(String("3p"), created)
                         ->score == 0);
        // The menu stack is process-wide and shares ownership of its screens, so it is emptied
        // while the world they use is still alive.
        program::mainMenu.remove_all_screens();
    });
}

// Forty files at 19 a page split into 19, 19 and 2, so the last page starts at run38.
TEST(DebugReplay, FortyReplaysMakePagesOf19_19And2AndAChosenOneIsPlayedBack)
{
    run_in_fresh_process([] {
        // Declared before the world, so the save folder exists when the world is built and is
        // destroyed after it.
        TestSaveFolder saves;
        MenuWorld world;
        std::filesystem::create_directories(saves.path("Replays"));
        for (int32_t i = 0; i < 40; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "run%02d.ReplayData", i);
            // The list goes by file name alone, so junk content is enough until an entry is
            // chosen. The temporary stream closes at the end of the statement, which leaves the
            // file complete on disk.
            std::ofstream(saves.path("Replays/" + std::string(name))) << "not a replay";
        }
        // If this file were counted, the last page would hold three entries instead of two.
        std::ofstream(saves.path("Replays/notes.txt")) << "ignored";
        auto screen = std::make_shared<program::DebugReplayScreen>();
        program::mainMenu.add_screen(screen);
        EXPECT_EQ(screen->get_PageCount(), 3);
        EXPECT_EQ(screen->entry_count(), 19);
        tap(world, &Pad::leftShoulder);  // first page: stays
        EXPECT_EQ(screen->page, 0);
        tap(world, &Pad::rightShoulder);
        tap(world, &Pad::rightShoulder);
        EXPECT_EQ(screen->page, 2);
        EXPECT_EQ(menu_entry_texts(*screen), (std::vector<std::string>{"run38", "run39"}));
        tap(world, &Pad::rightShoulder);  // last page: stays
        EXPECT_EQ(screen->page, 2);

        // The press is written out because the tick throws: tap() would be left before it released
        // the button.
        world.pads->pads[0].a = true;
        EXPECT_NE(test_support::message_of([&] { world.tick(); }).find("run38.ReplayData"), std::string::npos);
        world.pads->pads[0].a = false;
        // A tick with the button up ends the failed press, so that the later tap counts as a new
        // one.
        world.tick();

        // A real replay, chosen, plays back.
        auto replay = std::make_shared<online::ReplayData>();
        replay->globalState = std::make_shared<MetaGameGlobalState>();
        // Overwrites the junk run39 while the screen is already open; its entry stays valid
        // because it stands for a file name.
        reflection::bin_serialize_to_file(saves.path("Replays/run39.ReplayData"), box(replay));
        // Set before the tap because playback needs a game to run. The seed is read when the
        // handler is called, not when it is installed.
        online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(online::GlobalState()->randomSeed); };
        RecordingShellLinks& links = RecordingShellLinks::install();
        // Entry 1 of page 2 is item 2 * 19 + 1 = 39, the real replay.
        screen->selectedMenuEntryId = 1;
        tap(world, &Pad::a);
        EXPECT_TRUE(online::IsReplayPlayback());
        EXPECT_EQ(links.names().back(), "start_gameplay_view new");
        program::mainMenu.remove_all_screens();
    });
}

// The placeholder is an entry but not a page: the list holds one line while the page count is 0.
// The screen is never pushed, so its constructor alone must fill the list.
TEST(DebugReplay, WithoutAReplaysFolderOneLockedEntrySaysSo)
{
    run_in_fresh_process([] {
        TestSaveFolder saves;
        MenuWorld world;
        program::DebugReplayScreen screen;
        EXPECT_EQ(menu_entry_texts(screen), std::vector<std::string>{"No replay available."});
        EXPECT_TRUE(screen.entry_at(0)->IsLocked());
        EXPECT_EQ(screen.get_PageCount(), 0);
    });
}

TEST(DebugLevelsAndVideos, LevelsOpenCharacterSelectionOnTheChosenLevelAndVideosAreListedByName)
{
    run_in_fresh_process([] {
        MenuWorld world;
        world.root->metaGameConfig->levelTestLevelArray = {AssetRef_s<LevelData>(String("Levels/one")),
                                                          AssetRef_s<LevelData>(String("Levels/two"))};
        auto mode = std::make_shared<GameMode::LevelTest>();
        // The mode starts on the first level, so finding "Levels/two" later can only come from the
        // selection. The session and the test share this one mode object, which lets the test read
        // the screen's change directly.
        mode->levelDataRef.set_Path(String("Levels/one"));
        online::GlobalState()->gameMode = mode;
        auto levels = std::make_shared<program::LevelTestScreen>();
        program::mainMenu.add_screen(levels);
        EXPECT_EQ(menu_entry_texts(*levels), (std::vector<std::string>{"Levels/one", "Levels/two"}));
        levels->selectedMenuEntryId = 1;
        tap(world, &Pad::a);
        EXPECT_EQ(mode->levelDataRef.Path().str(), "Levels/two");
        // top() casts dynamically and gives null for a screen of another type, so this checks
        // which screen was opened.
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        program::mainMenu.remove_all_screens();

        TempFolder data;
        std::filesystem::create_directories(data.path() / "videos");
        // The subtitle file must be left out, and outro is created before intro so that the
        // expected order is by name and not by creation.
        for (const char* name : {"outro.ogv", "intro.ogv", "intro.srt"}) std::ofstream(data.path() / "videos" / name) << "";
        // The folder must be redirected before the videos screen is constructed, since the entries
        // are read from it straight after construction.
        platform::set_data_folder_for_tests(data.path().string());
        EXPECT_EQ(menu_entry_texts(program::DebugVideosScreen()), (std::vector<std::string>{"intro", "outro"}));
    });
}

}  // namespace
