// The survival front end on the main-menu stack with scripted pads and a
// replaced store clock: from the main menu through the intro to a run in
// character selection, the weekly entry's time left, the entries that
// follow the best level and the saved runs, the weekly seed shared by every
// machine, the custom options, the history's navigation and scrolling, and
// the unlocked moves' grid.
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_custom_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_history_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_intro_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_unlocks_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "core/random_generator.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "schema/gui/gui_child_list_components.h"
#include "schema/gui/gui_text_data.h"
#include "gui/gui_sprite_instance.h"
#include "platform/store_calendar.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/level_data.h"
#include "schema/survival/survival_config_data.h"
#include "schema/survival_global_stats.h"
#include "support/fresh_process.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Pad = platform_strict::FrameworkPadState;
using namespace std::chrono;

// The clock `left` before the end of challenge week 10.
void week_10_with(system_clock::duration left)
{
    // Weeks count from 0, so week 10 ends eleven weeks, or 77 days, after the first one began.
    const system_clock::time_point end = sys_days(platform::firstWeekForWeeklyChallenges) + days(7 * 11);
    // The lambda holds a fixed time by value, so the clock stands still however long a test runs,
    // until the next call replaces it.
    platform::storeClock = [now = end - left] { return now; };
}

// A survival configuration in the cache where the root content names it.
std::shared_ptr<SurvivalConfigData> install_survival_config(MenuWorld& world)
{
    // Stored under the path that the root configuration names, so call this before building a
    // survival screen. The returned object is the one in the cache: tests go on filling in its
    // biomes or enemy categories after this call.
    auto config = std::make_shared<SurvivalConfigData>();
    test_support::put_asset(std::string(world.root->metaGameConfig->survivalConfig.Path().view_or_empty()), config);
    return config;
}

// The first draw of a generator seeded with the week + 503.
int32_t week_seed(int32_t week)
{
    // Works out the expected seed independently of the screens. For week 10 the generator is
    // seeded with 513 and its first draw is the run's seed.
    RandomGenerator generator;
    generator.init(week + 503);
    return generator.Next(0, INT_MAX);
}

// Appends a finished run to the save. A week of -1 marks a run that was not a weekly challenge.
void add_run(int32_t level, int16_t week)
{
    auto run = std::make_shared<SurvivalResult>();
    run->levelIdAttained = static_cast<uint16_t>(level);
    run->challengeWeekId = week;
    auto& results = program::saveGame->survivalResultArray;
    const int32_t count = results.is_null() ? 0 : results.Length();
    // The array has a fixed length, so adding a run means copying it into one that is a place
    // longer. A save without results has a null array, which counts as length 0.
    Array<std::shared_ptr<SurvivalResult>> grown(count + 1);
    for (int32_t i = 0; i < count; ++i) grown[i] = results[i];
    grown[count] = run;
    results = grown;
    // Comes last, once the longer array is in place, so that no statistics gathered from the
    // previous runs are kept.
    SurvivalGlobalStats::reset();
}

TEST(SurvivalScreens, TheMainMenuLeadsThroughTheIntroToARandomRunInCharacterSelection)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        week_10_with(days(3));
        pass_the_title(world);
        auto* menu = MenuWorld::top<program::MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        const auto entries = menu_entry_texts(*menu);
        // No text is loaded for this key, so the entry shows the key itself behind a star. The
        // entry is looked up by that text, which keeps the test independent of its position in the
        // menu.
        const auto at = std::find(entries.begin(), entries.end(), "*SURVIVAL");
        ASSERT_NE(at, entries.end());
        menu->selectedMenuEntryId = static_cast<int32_t>(at - entries.begin());
        tap(world, &Pad::a);
        // The intro does not have to appear on the very next tick. The loop stops as soon as it is
        // on top and gives up after twelve ticks, leaving the assertion below to report it.
        for (int32_t i = 0; i < 12 && !MenuWorld::top<program::SurvivalIntroScreen>(); ++i) world.tick();
        ASSERT_NE(MenuWorld::top<program::SurvivalIntroScreen>(), nullptr);
        EXPECT_EQ(audio::get_music_manager_state(), "survival_menu");

        // As a client the select press must do nothing. The mode then goes back to offline, where
        // the same press leads on to the survival screen.
        online::set_GlobalMode(online::GlobalModeEnum::client);
        tap(world, &Pad::a);
        EXPECT_NE(MenuWorld::top<program::SurvivalIntroScreen>(), nullptr) << "only the host leaves the intro";
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        tap(world, &Pad::a);
        auto* survival = MenuWorld::top<program::SurvivalScreen>();
        ASSERT_NE(survival, nullptr);
        EXPECT_EQ(program::mainMenu.TopNonPopupScreen().get(), survival);
        EXPECT_EQ(survival->entry_at(0)->text.str(), "*RUN_RANDOM");
        tap(world, &Pad::a);
        ASSERT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        auto run = std::dynamic_pointer_cast<GameMode::Survival>(online::GlobalState()->gameMode);
        ASSERT_NE(run, nullptr);
        // -1 means that the run belongs to no challenge week, which tells a random run from a
        // weekly one.
        EXPECT_EQ(run->challengeWeekId, -1);
        EXPECT_FALSE(run->isCustom);
        // The stack is global, so it is emptied while the world its screens were built in still
        // exists.
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalScreens, TheWeeklyEntryCountsDaysThenHoursLeft)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        world.root->add_texts("en", {{"RUN_WEEKLY", "Weekly ({0})"},
                                     {"RUN_WEEKLY_DAYS_LEFT", "{0} days"},
                                     {"RUN_WEEKLY_HOURS_LEFT", "{0} hours"},
                                     {"RUN_WEEKLY_HOUR_LEFT", "{0} hour"}});
        // The three cases cover the changes of unit. Two days and three hours read as 2 whole
        // days; one day and twenty hours is below two days and reads as 24 + 20 = 44 hours; one
        // hour and 59 minutes is cut to 1 and takes the singular text.
        const struct {
            system_clock::duration left;
            std::string text;
        } cases[] = {{days(2) + hours(3), "Weekly (2 days)"},
                     {days(1) + hours(20), "Weekly (44 hours)"},
                     {hours(1) + minutes(59), "Weekly (1 hour)"}};
        for (const auto& c : cases) {
            week_10_with(c.left);
            // A new screen for each case, so that its entry text is made with the clock just set.
            program::SurvivalScreen screen;
            ASSERT_GE(screen.entry_count(), 2);
            EXPECT_EQ(screen.entry_at(1)->text.str(), c.text);
        }
    });
}

TEST(SurvivalScreens, TheEntriesFollowTheWeekTheBestLevelAndTheSavedRuns)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        world.root->add_texts("en", {{"BTN_HI_SCORES", "Scores"}});
        week_10_with(days(3));
        // A best level of 10 is not yet enough for the custom entry, and the 11 added below is.
        // The two runs sit on either side of the threshold.
        add_run(10, 4);
        auto screen = std::make_shared<program::SurvivalScreen>();
        EXPECT_EQ(menu_entry_texts(*screen), (std::vector<std::string>{"*RUN_RANDOM", "*RUN_WEEKLY", "*RUNS_HISTORY", "*UNLOCKED_MOVES"}));
        add_run(11, 5);
        // The same screen rebuilds its entries, so this also shows that the old list is replaced
        // and not added to.
        screen->reset_seed_and_menu_entries();
        const auto entries = menu_entry_texts(*screen);
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_EQ(entries[2], "*RUN_CUSTOM");
        // The entries fall into two groups: the three ways to start a run, then the history and
        // the unlocked moves.
        std::vector<int32_t> groups;
        for (const auto& entry : screen->entryList) groups.push_back(entry->subMenuId);
        EXPECT_EQ(groups, (std::vector<int32_t>{0, 0, 0, 1, 1}));
        // The first two entries, random and weekly, have a score board. The label therefore shows
        // with the cursor on 1 and is gone on 2, the custom run.
        EXPECT_EQ(screen->hiScoreMax, 2);
        EXPECT_EQ(screen->hintTitleList.size(), 5u);
        for (int32_t cursor : {1, 2}) {
            screen->selectedMenuEntryId = cursor;
            // Called directly because the screen is not on the stack yet and a tick would not
            // reach it.
            screen->update_gui();
            EXPECT_EQ(screen->xMenuAction.view_or_empty(), cursor < 2 ? "Scores" : "") << cursor;
        }

        // Before the first week the weekly entry is absent: option1 on entry 1
        // opens week -1's board, the random runs'.
        platform::storeClock = [] { return sys_days(platform::firstWeekForWeeklyChallenges) - days(1); };
        screen->reset_seed_and_menu_entries();
        EXPECT_EQ(screen->hiScoreMax, 1);
        program::mainMenu.add_screen(screen);
        world.tick();
        screen->selectedMenuEntryId = 1;
        tap(world, &Pad::x);
        auto* board = MenuWorld::top<program::LeaderboardScreen>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->survivalChallengeWeekId, -1);
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalScreens, AWeeklyRunsSeedIsTheWeeksOnEveryMachine)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        week_10_with(days(3));
        const int32_t expected = week_seed(10);
        // Each round builds a new screen, as another machine would. A seed drawn from the
        // machine's own random state would differ from the expected value, while one derived from
        // the week repeats.
        for (int32_t machine = 0; machine < 2; ++machine) {
            auto screen = std::make_shared<program::SurvivalScreen>();
            program::mainMenu.add_screen(screen);
            world.tick();
            screen->selectedMenuEntryId = 1;
            tap(world, &Pad::a);
            auto run = std::dynamic_pointer_cast<GameMode::Survival>(online::GlobalState()->gameMode);
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->seed, expected);
            // The week is stored along with the seed, which marks the run as that week's
            // challenge. The custom run tested further down takes the seed without the week.
            EXPECT_EQ(run->challengeWeekId, 10);
            program::mainMenu.remove_all_screens();
        }
    });
}

TEST(SurvivalScreens, AConfigurationNamingMissingDataRefusesTheRunWithAMessage)
{
    run_in_fresh_process([] {
        MenuWorld world;
        const auto config = install_survival_config(world);
        auto level = std::make_shared<SurvivalBiomeLevel>();
        // The path is deliberately not in the cache yet. The configuration is already installed,
        // and changing it here still works because the cache shares this object.
        level->levelRef.set_Path(String("Levels/Nowhere"));
        auto biome = std::make_shared<SurvivalBiome>();
        biome->levelArray = Array<std::shared_ptr<SurvivalBiomeLevel>>{level};
        config->biomeArray = Array<std::shared_ptr<SurvivalBiome>>{biome};
        week_10_with(days(3));
        auto screen = std::make_shared<program::SurvivalScreen>();
        program::mainMenu.add_screen(screen);
        world.tick();
        // Cleared so that a mode found after the refusal could only have been set by this screen.
        online::GlobalState()->gameMode = nullptr;
        for (const int32_t entry : {0, 1}) {  // a random run, the weekly run
            screen->selectedMenuEntryId = entry;
            tap(world, &Pad::a);
            EXPECT_NE(MenuWorld::top<program::MessageBoxScreen>(), nullptr) << entry;
            EXPECT_EQ(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr) << entry;
            EXPECT_EQ(online::GlobalState()->gameMode, nullptr) << "no run was set up";
            // The message names the place in the data by zero-based indices, so the only biome and
            // its only level are both 0.
            EXPECT_EQ(gui_context::messageBoxText.str(),
                      "This survival run cannot start: biome 0 level 0 names \"Levels/Nowhere\", which the data does not hold.");
            tap(world, &Pad::a);  // OK
            // The box stays on the stack for a while after it is answered. Waiting the screen's
            // own constant lets the second round start with the survival screen on top again.
            for (int32_t i = 0; i < program::MessageBoxScreen::closingTicks; ++i) world.tick();
            EXPECT_EQ(MenuWorld::top<program::MessageBoxScreen>(), nullptr);
        }

        // With the level there, the run starts.
        test_support::put_asset("Levels/Nowhere", std::make_shared<LevelData>());
        screen->selectedMenuEntryId = 0;
        tap(world, &Pad::a);
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalScreens, CustomOptionsOfferTheirStartLevelsAndSkipBonusOptionsWithoutBonuses)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        auto run = std::make_shared<GameMode::Survival>();
        online::GlobalState()->gameMode = run;
        auto screen = std::make_shared<program::SurvivalCustomScreen>();
        ASSERT_EQ(screen->entry_count(), 13);
        // A cast to a reference throws if entry 4 is of another kind, so a changed order of
        // options fails here and not in the comparison below.
        auto& levels = dynamic_cast<SelectorMenuEntry<int32_t>&>(*screen->entry_at(4));
        std::vector<int32_t> expected = {0};
        // From 5 to 97 in steps of 4 makes 24 levels, and the leading 0 brings the list to 25.
        for (int32_t level = 5; level <= 97; level += 4) expected.push_back(level);
        EXPECT_EQ(levels.optionList, expected);
        EXPECT_EQ(levels.optionList.size(), 25u);

        program::mainMenu.add_screen(screen);
        world.tick();
        tap(world, &Pad::dpadDown);
        EXPECT_EQ(screen->selectedMenuEntryId, 1) << "bonuses on: the bonus options are reachable";
        screen->selectedMenuEntryId = 0;
        tap(world, &Pad::dpadRight);  // normal -> none
        EXPECT_EQ(run->customBonus, GameMode::Survival::BonusEnum::none);
        // Without bonuses, entries 1 to 3 have no effect and are passed over in both directions:
        // down goes from 0 to 4, and up from 4 back to 0.
        tap(world, &Pad::dpadDown);
        EXPECT_EQ(screen->selectedMenuEntryId, 4);
        tap(world, &Pad::dpadUp);
        EXPECT_EQ(screen->selectedMenuEntryId, 0);

        // A custom run may borrow the week's seed. It then plays with the seed of week 10 but
        // keeps the week id -1, so it is not taken for a weekly run.
        run->customWeekly = true;
        week_10_with(days(3));
        // The last of the thirteen entries starts the run.
        screen->selectedMenuEntryId = 12;
        tap(world, &Pad::a);
        EXPECT_EQ(run->seed, week_seed(10));
        EXPECT_EQ(run->challengeWeekId, -1);
        EXPECT_NE(MenuWorld::top<program::CharacterSelectionScreen>(), nullptr);
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalScreens, TheHistoryOpensOnTheNewestRunStopsAtTheEndsAndScrollsUntilThePlayerDoes)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        // The runs are saved from oldest to newest, so the history must open on index 2, the one
        // that reached level 12.
        add_run(3, -1);
        add_run(7, 4);
        add_run(12, -1);
        auto history = std::make_shared<program::SurvivalHistoryScreen>();
        program::mainMenu.add_screen(history);
        world.tick();
        EXPECT_EQ(history->resultId, 2);
        EXPECT_EQ(history->result->levelIdAttained, 12);
        // Right at the newest run must not wrap to the oldest. The three presses left below test
        // the other end: 2 goes to 1, then 0, and the third press changes nothing.
        tap(world, &Pad::dpadRight);
        EXPECT_EQ(history->resultId, 2);
        for (int32_t i = 0; i < 3; ++i) tap(world, &Pad::dpadLeft);
        EXPECT_EQ(history->resultId, 0);
        EXPECT_EQ(history->result->levelIdAttained, 3);
        // This view points into the screen's current text, which is built anew when another run is
        // shown. It is not used after the next press; the check there reads the text again.
        const std::string_view summary = history->debugText.view_or_empty();
        // The position counts from one, so index 0 of three runs reads "1 / 3".
        EXPECT_EQ(summary.substr(0, 6), "1 / 3\n");
        EXPECT_NE(summary.find("SURVIVAL RESULT N\u00b01  "), std::string_view::npos);
        EXPECT_NE(summary.find("\nCleared 3 levels in "), std::string_view::npos);
        tap(world, &Pad::dpadRight);
        EXPECT_NE(history->debugText.view_or_empty().find("Weekly Challenge N\u00b05, Started 29 11 2020\n"),
                  std::string_view::npos)
            << "week 4 starts four weeks after 2020-11-01";

        // The range is set by hand to give the list something to scroll over. The list first moves
        // by itself, and that position is kept for comparison.
        history->scroll.scrollHeight = 100.0f;
        world.ticks(4);
        const float scrolled = history->scroll.listScroll;
        EXPECT_GT(scrolled, 0.0f);
        // Holding up scrolls the list back and ends the automatic scrolling. In the twenty ticks
        // that follow the list must stay short of the earlier position, which it would pass again
        // if it still moved by itself.
        world.pads->pads[0].dpadUp = true;
        world.ticks(8);
        world.pads->pads[0].dpadUp = false;
        EXPECT_FALSE(history->scroll.autoScroll);
        world.ticks(20);
        EXPECT_LT(history->scroll.listScroll, scrolled) << "no longer scrolled by itself";
        tap(world, &Pad::b);
        EXPECT_EQ(MenuWorld::top<program::SurvivalHistoryScreen>(), nullptr);
    });
}

TEST(SurvivalScreens, TheEncounterPanelListsARunsEnemiesAndScrollsOverItsRange)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto config = install_survival_config(world);
        auto category = std::make_shared<SurvivalEnemyCategoryData>();
        category->enemyArray = Array<std::shared_ptr<SurvivalEnemy>>(3);
        for (int32_t i = 0; i < 3; ++i) category->enemyArray[i] = std::make_shared<SurvivalEnemy>();
        config->enemyCategoryArray = Array<std::shared_ptr<SurvivalEnemyCategoryData>>(1);
        config->enemyCategoryArray[0] = category;
        add_run(9, -1);
        auto& run = *program::saveGame->survivalResultArray[0];
        run.killCountArray = Array<SurvivalResultKillCount_s>(3);
        for (int32_t i = 0; i < 3; ++i) {
            // Id 900 is far beyond the three enemies. It must still produce a row, so the panel
            // lists three rows for three counts.
            run.killCountArray[i].enemyId.enemyId = static_cast<uint16_t>(i == 2 ? 900 : i);  // clamped into the enemies
            run.killCountArray[i].killCount = static_cast<uint16_t>(i + 1);
        }

        // A row 40 high; two columns with 10 between; the list shows 50.
        auto row = std::make_shared<GuiContainerData>();
        row->name = "row";
        // The scrolling range below is worked out from this row height, and the panel finds "NEW"
        // and "COUNT" by name, so neither can be changed alone.
        row->localSize = {100, 40};
        auto newMark = std::make_shared<GuiContainerData>();
        newMark->name = "NEW";
        auto count = std::make_shared<GuiTextData>();
        count->name = "COUNT";
        row->childArray = Array<std::shared_ptr<GuiNodeData>>(2);
        row->childArray[0] = newMark;
        row->childArray[1] = count;
        // The cast makes the asset's type the node base class, the type under which the layout
        // references look it up.
        test_support::put_asset("GUI/EnemyRow", std::static_pointer_cast<GuiNodeData>(row));
        auto rows = std::make_shared<GuiMultiChildrenData>();
        rows->guiNodeRef.set_Path(String("GUI/EnemyRow"));
        rows->gridSize = {2, 3};
        rows->extraSpacing = 10;
        auto list = std::make_shared<GuiContainerData>();
        list->name = "ENCOUNTER_LIST";
        list->localSize = {200, 50};
        list->componentArray = Array<std::shared_ptr<GuiComponentData>>(1);
        list->componentArray[0] = rows;
        auto layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>(1);
        layout->childArray[0] = list;
        world.root->globals->guiSurvivalResults.set_Path(String("GUI/History"));
        test_support::put_asset("GUI/History", std::static_pointer_cast<GuiNodeData>(layout));

        auto history = std::make_shared<program::SurvivalHistoryScreen>();
        program::mainMenu.add_screen(history);
        history->update_gui();
        // One update is not enough: the first only asks for the rows and the second finds them.
        history->update_gui();  // the rows the first update asked for exist now
        auto* made = history->find_gui_node("ENCOUNTER_LIST")->find_component<GuiMultiChildrenInstance>();
        ASSERT_EQ(made->instanceArray.Length(), 3);
        const auto* third = made->instanceArray[2].get();
        EXPECT_EQ(dynamic_cast<GuiTextInstance*>(third->find_node_in_children("COUNT"))->_text.str(), "\u00d73");
        EXPECT_TRUE(third->find_node_in_children("NEW")->_isHidden) << "the history marks nothing new";
        // Three enemies in two columns take two rows. Each is 40 high with 10 between, plus 10
        // more, less the 50 shown: 110 - 50 = 60.
        EXPECT_FLOAT_EQ(history->scroll.scrollHeight, (40 + 10) * 2 + 10 - 50);

        // 30 is the middle of the range of 60. The eased position equals the plain one there, so
        // the list moves up by exactly 30.
        history->scroll.listScroll = 30;  // halfway: eased to half the range
        history->update_gui();
        EXPECT_FLOAT_EQ(history->find_gui_node("ENCOUNTER_LIST")->_posOffset.y, -30);

        // The layout data is changed in place and the next update picks it up. One column puts the
        // three enemies in three rows: 150 + 10 - 50 = 110.
        rows->gridSize = {0, 3};  // a width below 1 counts as one column
        history->update_gui();
        EXPECT_FLOAT_EQ(history->scroll.scrollHeight, (40 + 10) * 3 + 10 - 50);
        program::mainMenu.remove_all_screens();
    });
}

TEST(SurvivalScreens, TheUnlocksGridListsUnlockedCharactersColumnByColumnWithTheirMoves)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_survival_config(world);
        using Playable = MetaGameConfigData::PlayableCharacter;
        // The list is ordered by these values. Characters 1 and 2 share 0 and keep their order,
        // then come character 0 with 1 and character 3 with 2.
        const int32_t grids[] = {1, 0, 0, 2};
        auto& playables = world.root->metaGameConfig->playableCharacterArray;
        playables = Array<std::shared_ptr<Playable>>(4);
        for (int32_t i = 0; i < 4; ++i) {
            playables[i] = std::make_shared<Playable>();
            playables[i]->menuId = grids[i];
        }
        const auto move = [](int32_t points) {
            auto m = std::make_shared<MetaGameConfigData::AlternateMove>();
            m->nameArray = Array<String>(2);
            m->pointsToUnlock = points;
            return m;
        };
        // The thresholds rise from move to move: 10, 30 and 60 points. The progress check below
        // depends on these distances.
        playables[1]->blitz = move(10);
        playables[1]->neutralSpecial = move(30);
        playables[1]->starMove = move(60);
        program::SurvivalUnlocksScreen screen;
        EXPECT_EQ(screen.playableIdList, (std::vector<int32_t>{1, 2, 0, 3}));
        // Cells count along rows of three while the list runs down columns of seven. The index is
        // the column times 7 plus the row: cell 5 is column 2, row 1, so 2 * 7 + 1 = 15, and the
        // last cell, 20, maps to itself.
        const int32_t cells[][2] = {{0, 0}, {1, 7}, {2, 14}, {3, 1}, {5, 15}, {20, 20}};
        for (const auto& c : cells) EXPECT_EQ(program::SurvivalUnlocksScreen::listed_index_of_cell(c[0]), c[1]);

        // A character with three moves: slots 3 and 4 are hidden, the second
        // move is half filled, the third not at all.
        auto layout = std::make_shared<GuiContainerData>();
        // Three kinds of node for five slots make fifteen. Each is named by its prefix and slot
        // number, which is how the progress display finds it.
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>(15);
        int32_t k = 0;
        for (const char* prefix : {"MOVE_", "BG_", "OUTLINE_"}) {
            for (int32_t i = 0; i < 5; ++i) {
                auto node = std::make_shared<GuiSpriteData>();
                node->name = String(prefix + std::to_string(i));
                layout->childArray[k++] = node;
            }
        }
        world.root->globals->guiMovesMiniArray = Array<AssetRef_s<SpriteData>>(0);
        world.root->globals->guiSurvivalUnlocks.set_Path(String("GUI/Slots"));
        test_support::put_asset("GUI/Slots", std::static_pointer_cast<GuiNodeData>(layout));
        auto slots = std::make_shared<program::SurvivalUnlocksScreen>();
        program::mainMenu.add_screen(slots);
        world.tick();
        ASSERT_NE(slots->guiInstance, nullptr);
        // Called by hand after the tick, so nothing else updates the nodes before the checks. With
        // 20 points the second move is halfway between its neighbour's threshold and its own: (20
        // - 10) / (30 - 10) = 0.5.
        program::survival_screens::show_move_progress(slots->guiInstance.get(), 1, 20.0f, 20, false);
        const auto* second = dynamic_cast<GuiSpriteInstance*>(slots->find_gui_node("MOVE_1"));
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->_fillXmax, 0.5f);
        EXPECT_FLOAT_EQ(second->_fillSkew, 0.25f);
        const struct {
            // A move that exists but has no progress hides only its icon: MOVE_2 is hidden while
            // BG_2 and OUTLINE_2 stay. A slot without a move hides its background and outline as
            // well.
            const char* node;
            bool hidden;
        } expected[] = {{"MOVE_0", false}, {"MOVE_1", false}, {"MOVE_2", true},   {"BG_2", false},
                        {"MOVE_3", true},  {"BG_3", true},    {"OUTLINE_4", true}, {"OUTLINE_2", false}};
        for (const auto& e : expected) EXPECT_EQ(slots->find_gui_node(e.node)->_isHidden, e.hidden) << e.node;
        program::mainMenu.remove_all_screens();
    });
}

}  // namespace
