// The leaderboard screen: its titles and board ids, the local rows from the
// save game (sorted, multiplayer and unknown ids), the online rows once the
// store has answered (three per group, the cursor on the local user), the
// cursor and select label without online rows, and "-noonline".
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "gui/gui_node_instance.h"
#include "platform/main_text.h"
#include "platform/store_services.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/save_game.h"
#include "support/fresh_process.h"
#include "support/scripted_store_client.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"
#include "_VuvoViduVer/MetaGame/no_online_copy.h"

#include <gtest/gtest.h>


namespace {

using Campaign = GameMode::ChallengeOrCampaign;
using Board = program::LeaderboardScreen;

// One tier-0 difficulty named "Hard", ranks as pictures "Rank0".."Rank4",
// and a tier 2 with one stage.
void install_boards(MenuWorld& world)
{
    auto& config = *world.root->metaGameConfig;
    config.campaignDifficultyModeArray = {std::make_shared<MetaGameConfigData::CampaignDifficultyMode>()};
    config.campaignDifficultyModeArray[0]->name = String("DIFFICULTY_HARD");
    config.challengeTierArray = {std::make_shared<MetaGameConfigData::ChallengeTier>(),
                                 std::make_shared<MetaGameConfigData::ChallengeTier>(),
                                 std::make_shared<MetaGameConfigData::ChallengeTier>()};
    // Each tier gets one stage, so index 0 is the only stage configured; the tests also open
    // boards with higher stage indices.
    for (auto& tier : config.challengeTierArray) tier->stageArray = {std::make_shared<MetaGameConfigData::Stage>()};
    Array<AssetRef_s<SpriteData>> ranks(5);
    for (int32_t i = 0; i < 5; ++i) ranks[i].set_Path(String("Rank" + std::to_string(i)));
    world.root->globals->guiRankArray = ranks;
    world.root->add_texts("en", {{"STAGE_W_NUMBER", "Stage {0}"}, {"DIFFICULTY_HARD", "Hard"}});
}

// Files a result under the board's id in the process-wide save game, so it has to run before the
// board that should list it is constructed. The time is always 600, which the row check relies on.
void add_result(const String& board, const char* id, int32_t score)
{
    auto result = std::make_shared<SaveGame::CharacterOrMultiplayerBestResults>();
    result->id = String(id);
    result->score = score;
    result->time = 600;
    program::saveGame->get_or_create_stage_results(board)->characterOrMultiplayerResultList.Add(result);
}

// Checks neither the index nor the kind of the entry's data, so callers compare or loop over
// entry_count() first.
const Board::EntryData& row(const Board& board, int32_t index)
{
    return *board.entry_at(index)->user_data_as<Board::EntryData>();
}

TEST(LeaderboardScreen, TitlesFollowTheBoardAndLocalRowsAreSortedWithoutAnOnlineRequest)
{
    // The save game, the menu stack and the request table are process-wide; a fresh process keeps
    // one test's rows and screens out of the next.
    run_in_fresh_process([] {
        MenuWorld world;
        install_boards(world);
        // The title keeps the indices as given (2 and 4), while the id counts stages from 1, so
        // stage index 4 becomes s5. No text is installed for this title's key, and it is expected
        // as the key behind a star.
        Board challenge(Campaign::ModeEnum::challenge, 2, 4, 0);
        EXPECT_EQ(challenge.screenTitle.str(), "*CHALLENGE_NAME_2_4");
        EXPECT_TRUE(challenge.screenSubTitle.is_null());
        EXPECT_EQ(challenge.leaderboardId.str(), "challenge_t2_s5");

        // The id for tier 0, stage index 2, difficulty 0: the stage is counted from 1, and this
        // tier's id carries a difficulty suffix, unlike those of tiers 1 and 2 in these tests.
        const String single("challenge_t0_s3_d0");
        // Added as 500, 900, 700, which is neither ascending nor descending, so the order 900,
        // 700, 500 below can come only from sorting.
        add_result(single, "500", 500);
        add_result(single, "3p", 900);
        add_result(single, "a", 700);
        auto board = std::make_shared<Board>(Campaign::ModeEnum::challenge, 0, 2, 0);
        EXPECT_EQ(board->screenTitle.str(), "Stage 3");
        EXPECT_EQ(board->screenSubTitle.str(), "Hard");
        EXPECT_EQ(board->leaderboardId, single);
        // Fatal on a mismatch, because the row() calls after it would read entries that are not
        // there.
        ASSERT_EQ(board->entry_count(), 3);
        EXPECT_EQ(row(*board, 0).score, 900);
        EXPECT_EQ(row(*board, 1).score, 700);
        EXPECT_EQ(row(*board, 2).score, 500);
        EXPECT_EQ(row(*board, 0).multiplayerId.str(), "3P");
        EXPECT_TRUE(row(*board, 0).character.IsNull());
        EXPECT_TRUE(row(*board, 1).character.IsNull());  // "a" names no playable character
        EXPECT_EQ(row(*board, 0).time, 600);

        program::mainMenu.add_screen(board);
        world.tick();
        EXPECT_FALSE(board->isRefreshingLeaderboards);  // offline: never asked
        EXPECT_TRUE(platform::leaderboardRequestDict.empty());
        // With local rows alone nothing is selected, and so there is no select label either.
        EXPECT_EQ(board->get_selected_menu_entry_id(0), -1);
        EXPECT_TRUE(board->aMenuAction.is_null());
        // The stack shares ownership of the board, so it is emptied while the world is still
        // alive.
        program::mainMenu.remove_all_screens();
    });
}

TEST(LeaderboardScreen, ArcadeRowsShowTheSavedArcadeRank)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_boards(world);
        add_result(String("arcade_d0"), "kex", 100);
        add_result(String("arcade_d0"), "2p", 50);
        Board board(Campaign::ModeEnum::arcade, 0, 0, 0);
        EXPECT_EQ(board.screenTitle.str(), "*ARCADE");
        // Mirrors the screen's lower bound: a negative saved rank counts as 0, so the picture
        // expected is "Rank0".
        const int32_t rank = std::max(program::saveGame->get_arcade_rank(0), 0);
        for (int32_t i = 0; i < board.entry_count(); ++i)
            EXPECT_EQ(row(board, i).rank.Path().str(), "Rank" + std::to_string(rank)) << i;
    });
}

TEST(LeaderboardScreen, OnlineRowsFollowTheLocalOnesThreePerGroupWithTheCursorOnTheUser)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_boards(world);
        auto client = std::make_unique<ScriptedStoreClient>();
        // User 7 is the third of users 5 to 8 in the view around the local user, so its row is
        // among the three shown.
        client->user = 7;
        platform::install_store_client(std::move(client));
        platform::isLoggedOn = true;
        add_result(String("challenge_t1_s1"), "kex", 300);

        // The store's answer, four rows a view, users 1 to 12 (the user 7 around itself).
        auto request = std::make_shared<platform::SteamLeaderboardRequest>();
        request->leaderboardId = "challenge_t1_s1";
        // Left pending so that the first tick shows the waiting state; the test keeps the pointer
        // and changes the status itself later.
        request->requestedLeaderBoardStatus = RequestStatusEnum::pending;
        uint64_t user = 0;
        // The user number runs on across the views: 1 to 4 world best, 5 to 8 around the local
        // user, 9 to 12 friends. Each result holds the user, the score 1000 - user and the
        // position, so user 7 has score 993 and position 7.
        for (auto* handle : {&request->worldBestLeaderboard, &request->worldAroundLocalLeaderboard, &request->friendBestLeaderboard}) {
            *handle = std::make_shared<platform::StoreLeaderboard>();
            for (int32_t i = 0; i < 4; ++i) {
                ++user;
                (*handle)->results.push_back({user, static_cast<int32_t>(1000 - user), static_cast<int32_t>(user)});
            }
        }
        // Filed under the board's id before the board opens, so the answer is the scripted one.
        platform::add_leaderboard_request(request);

        auto board = std::make_shared<Board>(Campaign::ModeEnum::challenge, 1, 0, 0);
        program::mainMenu.add_screen(board);
        world.tick();
        EXPECT_TRUE(board->isRefreshingLeaderboards);
        // Only the local row while the request is pending.
        EXPECT_EQ(board->entry_count(), 1);
        request->requestedLeaderBoardStatus = RequestStatusEnum::success;
        world.tick();
        EXPECT_FALSE(board->isRefreshingLeaderboards);
        // One local row plus three from each of the three views, although each view holds four.
        ASSERT_EQ(board->entry_count(), 1 + 9);
        EXPECT_EQ(board->menuEntriesToSkip, 1);
        // The groups by row: the local row is 0, the world best rows 2, those around the user 1
        // and the friends 3. Row 6 is thus the last of the rows around the user, which is user 7.
        const std::vector<int32_t> groups = {0, 2, 2, 2, 1, 1, 1, 3, 3, 3};
        for (int32_t i = 0; i < board->entry_count(); ++i) EXPECT_EQ(board->entry_at(i)->subMenuId, groups[i]) << i;
        EXPECT_EQ(row(*board, 1).userName.str(), "user 1");
        EXPECT_EQ(row(*board, 1).position, 1);
        EXPECT_EQ(row(*board, 6).score, 1000 - 7);
        EXPECT_EQ(board->get_selected_menu_entry_id(0), 6);  // user 7's row
        program::mainMenu.remove_all_screens();
    });
}

TEST(LeaderboardScreen, SurvivalBoardsAreNamedByTheirRun)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // -1 selects the random run; the 3 below is a week's number, and its id is compared with
        // the platform's own function rather than a literal.
        Board random(-1);
        EXPECT_EQ(random.leaderboardId.str(), "survival_random");
        EXPECT_EQ(random.screenSubTitle.str(), "*RUN_RANDOM");
        Board weekly(3);
        EXPECT_EQ(weekly.leaderboardId.str(), platform::get_weekly_leaderboard_id(3));
        EXPECT_EQ(weekly.screenSubTitle.str(), "*RUN_WEEKLY_SIMPLE");
        EXPECT_EQ(weekly.mainMenuBackground, program::MainMenuBackgroundEnum::survivalBlur);
    });
}

TEST(LeaderboardScreen, WithTheNoOnlineSwitchTheUnavailableNoteIsHidden)
{
    // The switch belongs to the whole process, so the test first runs itself again in a copy that
    // has it on and reports that result. In the copy this branch is skipped and the body runs
    // directly, already in a process of its own.
    if (!main_::get_NoOnline()) {
        EXPECT_TRUE(run_current_test_with_no_online());
        return;
    }
    MenuWorld world;
    install_boards(world);
    auto note = std::make_shared<GuiContainerData>();
    note->name = String("LB_UNAVAILABLE");
    auto layout = std::make_shared<GuiContainerData>();
    layout->childArray = {note};
    // The layout is stored under the path that the globals name next, and both are in place before
    // the board is built and ticked.
    test_support::put_asset<GuiNodeData>("GUI/Leaderboards", layout);
    world.root->globals->guiLeaderboards.set_Path(String("GUI/Leaderboards"));
    auto board = std::make_shared<Board>(Campaign::ModeEnum::challenge, 1, 0, 0);
    program::mainMenu.add_screen(board);
    world.tick();
    // The node must exist before its hidden flag is read: a layout that was not loaded fails here
    // instead of dereferencing null.
    ASSERT_NE(board->find_gui_node("LB_UNAVAILABLE"), nullptr);
    EXPECT_TRUE(board->find_gui_node("LB_UNAVAILABLE")->_isHidden);
    program::mainMenu.remove_all_screens();
}


}  // namespace
