// The cut-scene screen on the real main-menu stack: a plain list's events
// between cut-scenes and its skip (select or cancel), the published menu a client matches, an
// empty list handed over, and the loading cut-scene's five seconds.
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"
#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "framework/data_folders.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "framework/performance_counter.h"
#include "gui/gui_cutscene_instance.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

namespace {

// Builds the path list a cut-scene screen takes. An entry gets only its path here, so a path with
// nothing put under it still makes a valid entry and stands for a missing cut-scene. The array is
// sized from the list first, which keeps every write in range.
Array<AssetRef_s<GuiNodeData>> refs(std::initializer_list<const char*> paths)
{
    Array<AssetRef_s<GuiNodeData>> list(static_cast<int32_t>(paths.size()));
    int32_t i = 0;
    for (const char* path : paths) list[i++].set_Path(String(path));
    return list;
}

// Registers an empty container with no cut-scene node in it. There is no animation to play, so a
// loading cut-scene made from it is expected to start loading on its first tick.
void put_layout(const char* path)
{
    auto layout = std::make_shared<GuiContainerData>();
    layout->name = "cutscene";
    test_support::put_asset(path, std::static_pointer_cast<GuiNodeData>(layout));
}

// A layout whose one cut-scene node, `name`, plays for `ticks` ticks (and,
// for a loading cut-scene, a "map" node).
void put_cutscene(const char* path, const char* name, int32_t ticks, bool withMap = false)
{
    auto cutscene = std::make_shared<GuiCutsceneData>();
    cutscene->name = name;
    // The length is counted in ticks, so the tests can work out where playback stands from the
    // number of ticks they run.
    cutscene->cutsceneGlobalDuration = ticks;
    auto layout = std::make_shared<GuiContainerData>();
    layout->name = "cutscene";
    layout->childArray = {std::static_pointer_cast<GuiNodeData>(cutscene)};
    if (withMap) {
        auto map = std::make_shared<GuiContainerData>();
        map->name = "map";
        // Assigns the whole child list again, so the cut-scene has to be repeated here or the map
        // would replace it.
        layout->childArray = {std::static_pointer_cast<GuiNodeData>(cutscene), std::static_pointer_cast<GuiNodeData>(map)};
    }
    test_support::put_asset(path, std::static_pointer_cast<GuiNodeData>(layout));
}

TEST(CutsceneScreen, AMissingCutsceneCountsAsPlayedWithEventsBetweenAndSelectOrCancelSkipsTheRest)
{
    // The body changes process-wide state such as the main menu and the global mode, so it runs in
    // a process of its own and leaves nothing for the next test.
    run_in_fresh_process([] {
        MenuWorld world;
        // "First" is deliberately not put. The other two last 600 ticks, far longer than the test
        // runs, so neither can end by itself and a change of screen must come from the button.
        put_cutscene("Gui/Cutscenes/Second", "second", 600);
        put_cutscene("Gui/Cutscenes/Third", "third", 600);
        auto screen = std::make_shared<program::CutsceneScreen>(refs({"Gui/Cutscenes/First", "Gui/Cutscenes/Second", "Gui/Cutscenes/Third"}));
        program::mainMenu.add_screen(screen);
        ASSERT_TRUE(screen->is_the_right_screen_corresponding_to_global_state_menu(online::GlobalState()->currentMenu));
        // Shares its first two paths with the screen's list of three, so a match on the common
        // beginning alone would wrongly accept it.
        auto other = std::make_shared<MetaGameGlobalState::Menu::Cutscene>();
        other->nodeDataArray = refs({"Gui/Cutscenes/First", "Gui/Cutscenes/Second"});
        EXPECT_FALSE(screen->is_the_right_screen_corresponding_to_global_state_menu(other));

        world.ticks(3);
        EXPECT_EQ(screen->cutsceneId, 1);  // the first is not in the data
        const auto events = world.events();
        // The order is checked as well as the names: the missing cut-scene reports its end before
        // the next one starts, and no start is expected for it.
        EXPECT_EQ(events, (std::vector<std::string>{"cutscene_end_First", "cutscene_start_Second"}));

        online::set_GlobalMode(online::GlobalModeEnum::client);
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);  // a client waits for the host
        // The button goes up for a tick while still a client, so the press after going offline is
        // a new one and not the earlier one still held.
        world.pads->pads[0].a = false;
        world.tick();
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);  // no mode: the title
        // One screen means the title took the place of the cut-scene and was not stacked on it.
        // "Third" was still to come, so the skip drops the whole rest of the list.
        EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
        world.pads->pads[0].a = false;

        // B skips as A does.
        program::mainMenu.remove_all_screens();
        program::mainMenu.add_screen(std::make_shared<program::CutsceneScreen>(refs({"Gui/Cutscenes/Second"})));
        world.tick();
        tap(world, &platform_strict::FrameworkPadState::b);
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
    });
}

TEST(CutsceneScreen, AnEmptyListIsLoggedAndHandedOverAsFinished)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // Created before the screen is added, so a line logged while adding it is caught as well
        // as one from the tick.
        const LogLinesSince log;
        program::mainMenu.add_screen(std::make_shared<program::CutsceneScreen>(Array<AssetRef_s<GuiNodeData>>(0)));
        world.tick();
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("without cut-scenes") != std::string::npos; }));
    });
}

TEST(CutsceneScreen, TheLoadingCutsceneHandsOverOnlyAfterFiveSecondsOfTheCounter)
{
    run_in_fresh_process([] {
        MenuWorld world;
        put_layout("Gui/StageStart");
        // The same path is handed to the screen below, which is then expected to report itself as
        // a loading screen.
        world.root->globals->stageStartScreenGui.set_Path(String("Gui/StageStart"));
        int64_t now = 0;
        auto& counter = platform::performance_counter();
        // The counter reads a local variable, so time moves only when the test writes to it,
        // however many ticks run. The lambda keeps a reference, so the counter must not be read
        // after this body ends.
        counter.read = [&now] { return now; };
        auto screen = std::make_shared<program::CutsceneScreen>(refs({"Gui/StageStart"}));
        program::mainMenu.add_screen(screen);
        ASSERT_TRUE(screen->get_IsLoadingScreen());
        world.tick();
        ASSERT_TRUE(screen->didStartLoading);
        screen->loadingFinished = true;  // the background loading's end, as its handshake records it
        // Loading began with the counter at 0, so this is one count short of the hold. At a
        // frequency of 1000 and a five-second hold, 4999 still holds and 5000 releases.
        now = counter.frequency * program::CutsceneScreen::loadingHoldSeconds - 1;
        world.tick();
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);  // held short of five seconds
        now += 1;
        world.tick();
        EXPECT_NE(program::mainMenu.TopScreen(), screen);

        // A select, or a cancel, once everyone has loaded releases it at once.
        for (bool platform_strict::FrameworkPadState::*button :
             {&platform_strict::FrameworkPadState::a, &platform_strict::FrameworkPadState::b}) {
            // With the clock back at 0 before the new screen starts and left there, the hold
            // cannot run out, so only the button can release this screen.
            now = 0;
            auto skipped = std::make_shared<program::CutsceneScreen>(refs({"Gui/StageStart"}));
            program::mainMenu.remove_all_screens();
            program::mainMenu.add_screen(skipped);
            world.tick();
            // Set before the press, because the skip is expected to release the screen only once
            // loading has finished.
            skipped->loadingFinished = true;
            world.pads->pads[0].*button = true;
            world.tick();
            world.tick();
            world.pads->pads[0].*button = false;
            EXPECT_TRUE(skipped->didAskSkip);
            EXPECT_NE(program::mainMenu.TopScreen(), skipped);
        }
    });
}

TEST(CutsceneScreen, EachCutsceneEndsWithItsCutsceneNode)
{
    run_in_fresh_process([] {
        MenuWorld world;
        put_cutscene("Gui/Cutscenes/A", "a", 20);
        put_cutscene("Gui/Cutscenes/B", "b", 20);
        auto screen = std::make_shared<program::CutsceneScreen>(refs({"Gui/Cutscenes/A", "Gui/Cutscenes/B"}));
        program::mainMenu.add_screen(screen);
        // 15 of the first cut-scene's 20 ticks. The next ten bring the total to 25, past its end
        // but well inside the second one.
        world.ticks(15);
        EXPECT_EQ(screen->cutsceneId, 0);
        EXPECT_FALSE(screen->is_finished());
        world.ticks(10);
        EXPECT_EQ(screen->cutsceneId, 1);
        EXPECT_EQ(world.events(), (std::vector<std::string>{"cutscene_end_A", "cutscene_start_B"}));
        world.ticks(10);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);
        // Stops on the tick that hands over, so the title is checked straight away. The limit of
        // 30 makes a screen that never ends fail the test and not hang it.
        for (int32_t tick = 0; tick < 30 && program::mainMenu.TopScreen() == screen; ++tick) world.tick();
        EXPECT_NE(MenuWorld::top<program::TitleScreen>(), nullptr);  // the last one ended: handed over
    });
}

TEST(CutsceneScreen, TheLoadingCutsceneLoadsHalfWayHoldsThereUntilReleasedThenPlaysItsSecondHalf)
{
    run_in_fresh_process([] {
        MenuWorld world;
        put_cutscene("Gui/StageStart", "intro", 60, true);
        world.root->globals->stageStartScreenGui.set_Path(String("Gui/StageStart"));
        int64_t now = 0;
        auto& counter = platform::performance_counter();
        counter.read = [&now] { return now; };
        auto screen = std::make_shared<program::CutsceneScreen>(refs({"Gui/StageStart"}));
        program::mainMenu.add_screen(screen);
        // Looks the node up afresh on each call, so no pointer is kept across ticks. The result is
        // null when the node is absent or of another type, hence the check before its first use.
        const auto intro = [&] { return dynamic_cast<GuiCutsceneInstance*>(screen->find_gui_node("intro")); };
        int32_t ticks = 0;
        while (!screen->didStartLoading && ticks < 120) {
            world.tick();
            ++ticks;
        }
        ASSERT_TRUE(screen->didStartLoading);
        // Half of 60 ticks is 30. The bound is a little lower, so the test doesn't depend on the
        // exact tick at which loading starts.
        EXPECT_GE(ticks, 25);  // its first half played before the load began
        ASSERT_NE(intro(), nullptr);
        // The time is a fraction of the whole length, so 0.5 stands for tick 30 of 60.
        EXPECT_FLOAT_EQ(intro()->accumulatedTime, 0.5f);
        EXPECT_FALSE(screen->find_gui_node("map")->_isHidden);

        screen->loadingFinished = true;
        now = counter.frequency * program::CutsceneScreen::loadingHoldSeconds - 1;
        // Without the hold, 20 ticks would add a third of the length and carry the time to about
        // 0.83.
        world.ticks(20);
        EXPECT_FLOAT_EQ(intro()->accumulatedTime, 0.5f);  // held half-way short of five seconds
        now += 1;
        // Ten of the remaining 30 ticks, so the screen must still be there. The 30 run afterwards
        // make 40 and carry it past the end.
        world.ticks(10);
        EXPECT_EQ(program::mainMenu.TopScreen(), screen);  // released: its second half plays first
        EXPECT_GT(intro()->accumulatedTime, 0.5f);
        world.ticks(30);
        EXPECT_NE(program::mainMenu.TopScreen(), screen);

        // Training waits neither five seconds nor a select once everyone has loaded.
        now = 0;
        // Set before the screen is made and added, so the mode is already in place for its whole
        // life.
        online::GlobalState()->gameMode = std::make_shared<GameMode::Training>();
        auto training = std::make_shared<program::CutsceneScreen>(refs({"Gui/StageStart"}));
        program::mainMenu.remove_all_screens();
        program::mainMenu.add_screen(training);
        world.ticks(35);
        ASSERT_TRUE(training->didStartLoading);
        training->loadingFinished = true;
        // The clock is still at 0 and no button is down, so the skip asked for here can only come
        // from the mode.
        world.ticks(5);
        EXPECT_TRUE(training->didAskSkip);
        EXPECT_TRUE(training->find_gui_node("map")->_isHidden);  // no stage map before a lesson
        EXPECT_GT(dynamic_cast<GuiCutsceneInstance*>(training->find_gui_node("intro"))->accumulatedTime, 0.5f);
    });
}

}  // namespace

namespace {

TEST(ClientFollow, EachReplicatedMenuOfTheHostOpensItsScreenOnceOnAClient)
{
    run_in_fresh_process([] {
        MenuWorld world;
        // An empty folder, so the video case opens its screen without a file to play.
        TempFolder data;  // no videos in it
        platform::set_data_folder_for_tests(data.path().string());
        online::set_GlobalMode(online::GlobalModeEnum::client);
        auto cutscene = std::make_shared<MetaGameGlobalState::Menu::Cutscene>();
        cutscene->nodeDataArray = refs({"Gui/Cutscenes/First"});
        auto video = std::make_shared<MetaGameGlobalState::Menu::Video>();
        video->videoName = String("intro");
        auto selection = std::make_shared<MetaGameGlobalState::Menu::CharacterSelection>();
        selection->alternateMoveConfirmed = Array<bool>(4);
        // Pairs a menu with a check on the type of the screen it should open. The cast gives null
        // for a null pointer, so an empty stack fails the check before the screen is used.
        const struct {
            const char* what;
            std::shared_ptr<MetaGameGlobalState::Menu> menu;
            std::function<bool(program::GameScreen*)> opened;
        } cases[] = {
            {"cut-scene", cutscene, [](program::GameScreen* s) { return dynamic_cast<program::CutsceneScreen*>(s) != nullptr; }},
            {"video", video, [](program::GameScreen* s) { return dynamic_cast<program::InterStageVideoScreen*>(s) != nullptr; }},
            {"loading", std::make_shared<MetaGameGlobalState::Menu::Loading>(),
             [](program::GameScreen* s) { return dynamic_cast<program::LoadingScreen*>(s) != nullptr; }},
            {"character selection", selection,
             [](program::GameScreen* s) { return dynamic_cast<program::CharacterSelectionScreen*>(s) != nullptr; }},
        };
        // The stack is not cleared between cases, so a count of one also shows that the previous
        // case's screen was replaced.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            online::GlobalState()->currentMenu = c.menu;
            program::follow_host_menu();
            // Holds its own reference, so the later comparison is with a live object and a newly
            // made screen of the same type cannot pass for it.
            const auto opened = program::mainMenu.TopScreen();
            ASSERT_TRUE(c.opened(opened.get()));
            EXPECT_TRUE(opened->isClient);
            EXPECT_EQ(program::mainMenu.ScreenCount(), 1);
            program::follow_host_menu();  // the same menu: the screen stays
            EXPECT_EQ(program::mainMenu.TopScreen(), opened);
        }
    });
}

}  // namespace
