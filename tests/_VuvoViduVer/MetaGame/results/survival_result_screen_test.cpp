// The survival result: the points a run earns and how they are shared, the
// moves they unlock, the rewards a new best reaches, the board a run posts
// to; a run recorded through the screen into the save game (enemies met for
// the first time, the history) or, for a custom run, not recorded; and the
// steps, with a bar completed by select and a run with nothing to show going
// straight to the exit.
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_recording.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/program/gui_program_links_install.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "core/utils_files.h"
#include "schema/gui/gui_text_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/run_kill_counts.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pad = platform_strict::FrameworkPadState;
using Playable = MetaGameConfigData::PlayableCharacter;
namespace recording = program::survival_result_recording;

// Both name slots stay unset here; a test that checks a displayed name fills the slot it needs
// afterwards.
std::shared_ptr<MetaGameConfigData::AlternateMove> move(int32_t points)
{
    auto m = std::make_shared<MetaGameConfigData::AlternateMove>();
    m->nameArray = Array<String>(2);
    m->pointsToUnlock = points;
    return m;
}

// The text doubles as a label the rule test can compare and as a key the unlock screen translates.
std::shared_ptr<SurvivalReward> reward(int32_t level, const char* text)
{
    auto r = std::make_shared<SurvivalReward>();
    r->levelToClearCount = level;
    r->text = String(text);
    return r;
}

// Calls the recording rules directly with plain values, so a wrong number here points at a rule
// rather than at the screen's steps.
TEST(SurvivalResultRules, PointsSharesUnlocksRewardsAndBoards)
{
    EXPECT_EQ(recording::points_for_levels(12, 5), 21);  // 5 x 1 + 5 x 2 + 2 x 3
    EXPECT_EQ(recording::points_for_levels(3, 0), 1 + 2 + 3) << "a step below 1 counts as 1";
    // With step 7, the first 1995 levels form 285 full groups worth 7 x (1 + ... + 285) = 285285,
    // and the last 5 levels earn 286 each, 1430 more.
    EXPECT_EQ(recording::points_for_levels(2000, 7), 286715);  // the sum level by level
    // The level a host names, however far: at once, and capped.
    EXPECT_EQ(recording::points_for_levels(INT32_MAX, 1), INT32_MAX);
    // A negative level counts as no level reached, so the sum stays at zero.
    EXPECT_EQ(recording::points_for_levels(-5, 1), 0);
    EXPECT_EQ(recording::share_of(21, 1), 21);
    // Half of 21 is 10.5 and the share is rounded up, so two characters together receive 22
    // points, one more than the run earned.
    EXPECT_EQ(recording::share_of(21, 2), 11);
    EXPECT_EQ(recording::share_of(21, 0), 0) << "no character: no points";

    Playable character;
    character.blitz = move(30);
    character.starMove = move(80);
    // The blitz threshold of 30 lies between 25 and 36 and is crossed; 80 is out of reach. The
    // next check starts exactly on 30, which counts as already unlocked, so the lower bound is
    // exclusive.
    EXPECT_EQ(recording::moves_unlocked(character, 25, 36), std::vector<AlternateMoveEnum>{AlternateMoveEnum::blitz});
    EXPECT_TRUE(recording::moves_unlocked(character, 30, 41).empty());

    SurvivalConfigData config;
    config.survivalRewardArray = Array<std::shared_ptr<SurvivalReward>>(5);
    config.survivalRewardArray[0] = reward(5, "R5");
    config.survivalRewardArray[1] = reward(15, "R15");
    config.survivalRewardArray[2] = reward(20, "R20");
    // Placed before another level 20 entry on purpose: the search from 10 to 25 must skip this one
    // and still find the entry behind it.
    config.survivalRewardArray[3] = reward(30, "R30");
    config.survivalRewardArray[4] = reward(20, "");  // reached with 20, though it names nothing itself
    std::vector<std::string> reached;
    // Level 5 is under the old best of 10 and level 30 is over the new 25, so three of the five
    // rewards remain, in the order of the array.
    for (const auto& r : recording::rewards_reached(config, 10, 25)) reached.emplace_back(r->text.view_or_empty());
    EXPECT_EQ(reached, (std::vector<std::string>{"R15", "R20", ""}));

    // A value of -1 selects the random board, while 7 becomes part of the weekly board's name.
    EXPECT_EQ(recording::board_of(-1), "survival_random");
    EXPECT_EQ(recording::board_of(7), "weekly_7");
}

// A front end with a survival configuration of three enemies A, B and C,
// two playable characters with moves at 10 and 30 points, and a run.
struct ResultWorld {
    // Fills in the world after the members exist. Tests may still change the config, the playables
    // or the run afterwards, as long as they do so before open().
    ResultWorld()
    {
        auto category = std::make_shared<SurvivalEnemyCategoryData>();
        category->enemyArray = Array<std::shared_ptr<SurvivalEnemy>>(3);
        for (int32_t i = 0; i < 3; ++i) {
            category->enemyArray[i] = std::make_shared<SurvivalEnemy>();
            // Indexing the literal yields one character, so the three paths are Enemies/A,
            // Enemies/B and Enemies/C, the same strings that play() takes as kills.
            category->enemyArray[i]->characterDataRef.set_Path(String(std::string("Enemies/") + "ABC"[i]));
        }
        config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>(1);
        config->enemyCategoryArray[0] = category;
        // Together with level 12 below, a step of 5 makes every recorded run worth 21 points, the
        // figure the tests build on.
        config->progressionIncreaseStep = 5;
        // The config is built in code instead of being loaded, so this hook is called by hand,
        // once the categories are in place.
        config->on_root_asset_modified(String(""));
        // Stored under the path the root config already refers to, so code that follows that
        // reference gets this config.
        test_support::put_asset(std::string(world.root->metaGameConfig->survivalConfig.Path().view_or_empty()), config);
        auto& playables = world.root->metaGameConfig->playableCharacterArray;
        playables = Array<std::shared_ptr<Playable>>(2);
        for (int32_t i = 0; i < 2; ++i) {
            playables[i] = std::make_shared<Playable>();
            // The 21 points of one run pass 10 but not 30, so a character starting from zero
            // unlocks the blitz alone.
            playables[i]->blitz = move(10);
            playables[i]->neutralSpecial = move(30);
        }
        // The global state shares this object with the run member, which is why the level set on
        // the next line, or a later change through run, is seen by the screen.
        online::GlobalState()->gameMode = run;
        run->levelId = 12;
    }

    // Sets up who played and what was killed; call it before open(), which records the run. Slot i
    // gets characters[i], the other slots are left unassigned, and the same character may appear
    // twice. There must not be more characters than player slots.
    void play(std::vector<int32_t> characters, std::vector<std::string> kills)
    {
        auto& players = online::GlobalState()->playerArray;
        for (int32_t i = 0; i < players.Length(); ++i) players[i].unassign();
        for (size_t i = 0; i < characters.size(); ++i) players[static_cast<int32_t>(i)].set_PlayableIndex(characters[i]);
        // A new dictionary drops the kills of the previous run, so that a second play() in one
        // test lists its own kills alone.
        program::killCountByCharacterDataPath = Dictionary<String, int32_t>::make();
        for (const auto& path : kills) program::killCountByCharacterDataPath.set_Item(String(path), 2);
    }

    // Recording happens while the screen is being added: tests read the result, the payload and
    // the history right after this call, without a tick. The returned pointer keeps the screen
    // readable even after the menu has removed it.
    std::shared_ptr<program::SurvivalResultScreen> open()
    {
        auto screen = std::make_shared<program::SurvivalResultScreen>();
        program::mainMenu.add_screen(screen);
        return screen;
    }

    // Takes two ticks, one with the button down and one with it up, so that the next tap counts as
    // a new press. Code that must look at the state right after the press has to drive the pad
    // itself.
    void tap(bool Pad::*button)
    {
        world.pads->pads[0].*button = true;
        world.tick();
        world.pads->pads[0].*button = false;
        world.tick();
    }

    // Members are built in this order and destroyed in reverse, so the save folder is there before
    // the world and outlives it.
    TestSaveFolder saves;
    MenuWorld world;
    std::shared_ptr<SurvivalConfigData> config = std::make_shared<SurvivalConfigData>();
    std::shared_ptr<GameMode::Survival> run = std::make_shared<GameMode::Survival>();
};

// A save without any recorded run may hold a null array, which has to count as zero before
// Length() is asked.
int32_t history_length()
{
    const auto& runs = program::saveGame->survivalResultArray;
    return runs.is_null() ? 0 : runs.Length();
}

TEST(SurvivalResultScreen, ARunSharesItsPointsAndListsTheEnemiesMetForTheFirstTime)
{
    // The save game, the menu and the online state are globals, so a process of its own keeps one
    // test's run from showing up in another.
    run_in_fresh_process([] {
        ResultWorld w;
        auto spawnable = std::make_shared<MetaGameConfigData::FreeTrainingSpawnable::Character>();
        spawnable->dataRef.set_Path(String("Enemies/B"));
        w.world.root->metaGameConfig->freeTrainingSpawnableArray = Array<std::shared_ptr<MetaGameConfigData::FreeTrainingSpawnable>>(1);
        w.world.root->metaGameConfig->freeTrainingSpawnableArray[0] = spawnable;

        // Both players chose character 1. Points are shared between distinct characters, not
        // players, so 21 is divided by one instead of giving 11 twice.
        w.play({1, 1}, {"Enemies/A", "Enemies/B", "Characters/NotASurvivalEnemy"});
        // The run's start comes from the replaceable wall clock: a day, an hour and a half after 2020 began.
        utils::file_helper_environment().local_now = [] { return utils::LocalDateTime{2020, 1, 2, 1, 30, 59}; };
        auto first = w.open();
        // One full day is 1440 minutes and 1:30 adds 90; the 59 seconds are dropped.
        EXPECT_EQ(first->result->startTime, 1440 + 90);
        EXPECT_EQ(program::saveGame->get_alternative_moves_progression(1), 21) << "one character takes all";
        EXPECT_EQ(first->payload.unlockedAlternateMoveListByPlayableCharacterId.at(1),
                  std::vector<AlternateMoveEnum>{AlternateMoveEnum::blitz});
        EXPECT_EQ(first->payload.newCharacterKilledPathList, (std::vector<String>{String("Enemies/A")}))
            << "B is a free-training character; the third is no survival enemy";
        // Two players still make one history entry, with both of them listed inside it.
        EXPECT_EQ(history_length(), 1);
        ASSERT_EQ(first->result->playerArray.Length(), 2);
        EXPECT_EQ(first->result->levelIdAttained, 12);
        EXPECT_EQ(program::gui_survival_screen_result(), first->result);
        EXPECT_TRUE(program::survival_result_bonus_ids(1).has_value());
        // Index 2 is one past both the two players and the two playable characters, and yields an
        // empty optional.
        EXPECT_FALSE(program::survival_result_bonus_ids(2).has_value());
        // Clears the menu but not the save game, so the second run starts with 21 points for
        // character 1 and with enemy A already met.
        program::mainMenu.remove_all_screens();

        w.play({0, 1}, {"Enemies/A", "Enemies/C"});
        auto second = w.open();
        // Two distinct characters now take 21 / 2 rounded up, 11 each, which lifts character 1
        // from 21 to 32.
        EXPECT_EQ(second->payload.progressionByPlayableCharacterId, (std::map<int32_t, int32_t>{{0, 11}, {1, 11}}));
        EXPECT_EQ(program::saveGame->get_alternative_moves_progression(1), 32);
        // A was killed again but was recorded by the first run, so C is the one new enemy.
        EXPECT_EQ(second->payload.newCharacterKilledPathList, (std::vector<String>{String("Enemies/C")}));
        EXPECT_EQ(history_length(), 2);
        EXPECT_EQ(SurvivalGlobalStats::get_stats().maxLevelIdAttainedRandom, 12);
        program::mainMenu.remove_all_screens();
    });
}

// Uses a kill of enemy A and a level that would both be recorded in a normal run, so the empty
// results can be put down to the custom flag.
TEST(SurvivalResultScreen, ACustomRunRecordsNothingAndHidesTheRecordPanels)
{
    run_in_fresh_process([] {
        ResultWorld w;
        auto layout = std::make_shared<GuiContainerData>();
        const char* names[] = {"BEST_SO_FAR", "NEW_BEST", "NEXT_REWARD", "NEXT_REWARD_LABEL"};
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>(4);
        for (int32_t i = 0; i < 4; ++i) {
            auto node = std::make_shared<GuiContainerData>();
            node->name = names[i];
            layout->childArray[i] = node;
        }
        // The layout must be registered before open(), so that the screen has nodes of these names
        // to hide.
        w.world.root->globals->guiSurvivalResults.set_Path(String("GUI/SurvivalResults"));
        test_support::put_asset("GUI/SurvivalResults", std::static_pointer_cast<GuiNodeData>(layout));
        // Has to be set before open(), since the decision whether to record is taken when the
        // screen is added.
        w.run->isCustom = true;
        w.play({0}, {"Enemies/A"});
        auto screen = w.open();
        // Gives the screen a frame to update its nodes before the hidden flags are read.
        w.world.tick();
        EXPECT_EQ(history_length(), 0);
        EXPECT_EQ(program::saveGame->get_alternative_moves_progression(0), 0);
        EXPECT_TRUE(screen->payload.newCharacterKilledPathList.empty());
        EXPECT_TRUE(screen->rewardList.empty());
        EXPECT_EQ(screen->screenSubTitle.view_or_empty(), "");
        for (const char* name : names) {
            // Stops here if a node is missing, as the next line dereferences it.
            ASSERT_NE(screen->find_gui_node(name), nullptr) << name;
            EXPECT_TRUE(screen->find_gui_node(name)->_isHidden) << name;
        }
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalResultScreen, SelectCompletesABarAndARunWithNothingToShowGoesStraightToTheExit)
{
    run_in_fresh_process([] {
        using Steps = program::SurvivalResultScreen::StepsEnum;
        ResultWorld w;
        w.play({0}, {});
        auto screen = w.open();
        w.world.tick();
        w.tap(&Pad::a);  // the run, then rewards (none), then the bar
        ASSERT_EQ(screen->step, Steps::bar);
        // The result is dropped on purpose: reading the events empties the list, so the later
        // search sees just what the press caused.
        w.world.events();
        while (screen->stepTime < 50) w.world.tick();
        // Not done with tap(), whose second tick would already move past the frame that is checked
        // below.
        w.world.pads->pads[0].a = true;
        w.world.tick();
        w.world.pads->pads[0].a = false;
        const auto events = w.world.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "Stop_survival_completion_performance"), events.end());
        // Select jumps to the frame before the unlocks instead of past them, so the next tick
        // still reaches the unlock frame and no unlocked move is lost by hurrying.
        EXPECT_EQ(screen->stepTime, program::SurvivalResultScreen::barUnlocksFrame - 1);
        w.world.tick();  // frame 130: the blitz unlocked from 0 to 21 points is shown
        auto* unlock = MenuWorld::top<program::SurvivalResultScreen::MoveUnlockScreen>();
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->unlockedMove, AlternateMoveEnum::blitz);
        // The unlock screen ignores presses until this many frames have passed, so an earlier tap
        // would leave it on top.
        w.world.ticks(program::SurvivalResultScreen::MoveUnlockScreen::minimumFrames);
        w.tap(&Pad::a);
        EXPECT_EQ(MenuWorld::top<program::SurvivalResultScreen>(), screen.get());
        // With the unlock closed, the bar step resumes and finishes by itself, without another
        // press.
        w.world.ticks(2);
        EXPECT_EQ(screen->step, Steps::wait);
        w.tap(&Pad::a);
        EXPECT_EQ(MenuWorld::top<program::SurvivalResultScreen>(), nullptr) << "offline, the exit removes it";
        program::mainMenu.remove_all_screens();

        // A character above every move's points, or one without moves, has no
        // bar; with nothing else to show the wait is skipped.
        program::saveGame->set_alternative_moves_progression(1, 40);
        auto& playables = w.world.root->metaGameConfig->playableCharacterArray;
        playables[0]->blitz = nullptr;
        playables[0]->neutralSpecial = nullptr;
        // Character 1 covers the case of points above every move, character 0 the case of no
        // moves. No kills are passed, so there are no new enemies to show either.
        for (int32_t character : {1, 0}) {
            w.play({character}, {});
            auto quiet = w.open();
            w.world.tick();
            w.tap(&Pad::a);
            EXPECT_EQ(quiet->step, Steps::exit) << character;
            EXPECT_FALSE(quiet->waitBeforeExit) << character;
            program::mainMenu.remove_all_screens();
        }
    });
}

// Stacks a move screen on a reward screen, to check the texts and nodes of each kind and then that
// one press closes just the top one.
TEST(SurvivalResultScreen, TheUnlockScreenNamesARewardOrAMoveAndWaitsBeforeItCanBeLeft)
{
    run_in_fresh_process([] {
        ResultWorld w;
        w.world.root->add_texts("en", {{"SURVIVAL_NEW_REWARD", "New: {0}"}, {"R_SWORD", "Sword"},
                                       {"ALT_MOVE_UNLOCKED", "{0}: {1}"}, {"ALT_BLITZ", "Blitz"}, {"BLITZ_B", "Blitz B"}});
        // The second name slot supplies the {1} of the move text, giving "Blitz: Blitz B".
        w.world.root->metaGameConfig->playableCharacterArray[1]->blitz->nameArray[1] = String("BLITZ_B");
        auto layout = std::make_shared<GuiContainerData>();
        const char* names[] = {"TOVIN", "GLOW", "MOVE_SHINE", "MOVE_GLOW"};
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>(5);
        for (int32_t i = 0; i < 4; ++i) {
            auto node = std::make_shared<GuiContainerData>();
            node->name = names[i];
            layout->childArray[i] = node;
        }
        auto title = std::make_shared<GuiTextData>();
        // This is the node's name, by which the screen finds it, and not the text shown; the
        // screen replaces the text according to what was unlocked.
        title->name = "CHARACTER UNLOCKED!";
        layout->childArray[4] = title;
        w.world.root->globals->guiTovinUnlocked.set_Path(String("GUI/Unlocked"));
        w.world.root->globals->guiMovesArray = Array<AssetRef_s<SpriteData>>(0);
        test_support::put_asset("GUI/Unlocked", std::static_pointer_cast<GuiNodeData>(layout));
        // Relies on the node of that name being the text node created above, since the cast result
        // is used directly.
        const auto title_of = [](const program::GameScreen& screen) {
            return std::string(dynamic_cast<GuiTextInstance*>(screen.find_gui_node("CHARACTER UNLOCKED!"))->_text.view_or_empty());
        };

        auto rewardScreen = std::make_shared<program::SurvivalResultScreen::MoveUnlockScreen>();
        // Setting a reward is what makes this a reward screen; the move screen below sets a move
        // and a character instead. Either must be set before the screen is added.
        rewardScreen->reward = reward(15, "R_SWORD");
        program::mainMenu.add_screen(rewardScreen);
        // Updates the nodes directly, without a tick, so none of the waiting time is used up.
        rewardScreen->update_gui();
        EXPECT_EQ(title_of(*rewardScreen), "New: Sword");
        EXPECT_TRUE(rewardScreen->find_gui_node("TOVIN")->_isHidden);
        EXPECT_FALSE(rewardScreen->find_gui_node("GLOW")->_isHidden);

        auto moveScreen = std::make_shared<program::SurvivalResultScreen::MoveUnlockScreen>();
        moveScreen->unlockedMove = AlternateMoveEnum::blitz;
        moveScreen->playableCharacterId = 1;
        program::mainMenu.add_screen(moveScreen);
        moveScreen->update_gui();
        EXPECT_EQ(title_of(*moveScreen), "Blitz: Blitz B");
        // The two kinds use different glow nodes: GLOW is for a reward and MOVE_SHINE for a move,
        // so the same layout serves both.
        EXPECT_TRUE(moveScreen->find_gui_node("GLOW")->_isHidden);
        EXPECT_FALSE(moveScreen->find_gui_node("MOVE_SHINE")->_isHidden);

        w.world.events();
        // The press comes on tick 31 and is ignored. After that tap and 30 more ticks, the next
        // press comes on tick 63 and is accepted.
        w.world.ticks(30);
        w.tap(&Pad::a);
        EXPECT_EQ(MenuWorld::top<program::SurvivalResultScreen::MoveUnlockScreen>(), moveScreen.get()) << "too early";
        w.world.ticks(30);
        // The other button closes the screen as well. The reward screen underneath stays, because
        // its own wait starts once it is on top.
        w.tap(&Pad::b);
        EXPECT_EQ(MenuWorld::top<program::SurvivalResultScreen::MoveUnlockScreen>(), rewardScreen.get());
        const auto events = w.world.events();
        // The reward screen was covered before its first tick, so its sound comes only after the
        // move screen has gone.
        EXPECT_EQ(std::count(events.begin(), events.end(), "gui_survival_unlock"), 2) << "once by each screen on top";
        // The press that came too early makes no selection sound; the accepted one does.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Play_gui_selection"), 1);
        program::mainMenu.remove_all_screens();
    });
}

}  // namespace

namespace {

// Plays the client's side by setting the replicated menu by hand, as if the host had changed it,
// and then asking the client to follow.
TEST(SurvivalResultScreen, AClientRecordsItsOwnResultWhenTheHostShowsOneAndForgetsTheKillsForTheNextRun)
{
    run_in_fresh_process([] {
        ResultWorld w;
        w.play({0}, {"Enemies/A"});
        online::set_GlobalMode(online::GlobalModeEnum::client);
        online::GlobalState()->currentMenu = std::make_shared<MetaGameGlobalState::Menu::SurvivalResult>();
        // Kept to show that opening the result screen on a client leaves the shared menu id alone.
        const int32_t menuId = online::GlobalState()->menuId;
        program::follow_host_menu();
        auto* screen = MenuWorld::top<program::SurvivalResultScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isClient);
        EXPECT_EQ(history_length(), 1);  // in this machine's own save game
        EXPECT_EQ(online::GlobalState()->menuId, menuId);  // only the host replicates its menu
        // Following the same menu again must keep the open screen; a second one would record the
        // run twice.
        program::follow_host_menu();
        EXPECT_EQ(MenuWorld::top<program::SurvivalResultScreen>(), screen);

        auto selection = std::make_shared<MetaGameGlobalState::Menu::CharacterSelection>();
        selection->alternateMoveConfirmed = Array<bool>(4);
        online::GlobalState()->currentMenu = selection;
        // Leaving the result for the character selection is the point at which the client drops
        // its kill counts.
        program::follow_host_menu();
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        EXPECT_EQ(program::killCountByCharacterDataPath.Count(), 0);  // the next run counts from nothing
    });
}

}  // namespace
