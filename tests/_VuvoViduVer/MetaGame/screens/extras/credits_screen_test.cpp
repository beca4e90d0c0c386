// The credits screen on the main-menu stack with scripted pads: its layout
// put into the "credits" node, the scroll speed's easing, pause, rewind and
// fast forward, the blocks shown only on screen, the cut-scene's time per
// phase (never NaN), and the end-of-game case handing over to the game mode.
#include "_VuvoViduVer/MetaGame/screens/extras/credits_screen.h"
#include "gui/gui_component_instances.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_node_instance.h"
#include "persistence/asset_cache.h"
#include "platform/audio.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "support/alloc_counter.h"
#include "support/credits_assets.h"
#include "support/fresh_process.h"

#include "_VuvoViduVer/MetaGame/menu_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Pad = platform_strict::FrameworkPadState;

// A game mode that counts the hand-overs it gets.
class CountingMode final : public GameMode {
public:
    int32_t nexts = 0;
    GameModeEnum Kind() const override { return GameModeEnum::ChallengeOrCampaign; }
    void on_start() override {}
    void on_next() override { ++nexts; }
    void on_retry() override {}
    void on_quit() override {}
    void on_game_over() override {}
    std::shared_ptr<DifficultySettings> get_difficulty_settings() const override { return nullptr; }

protected:
    bool internal_equal_to(const GameMode&) const override { return true; }
};

// The credits assets (support/credits_assets.h): ten seconds of cut-scene,
// one second of it for the start and two for the end, over phases of one
// second each; one section of a title and a three-line text.
void install_credits(MenuWorld& world)
{
    test_support::install_credits_assets(*world.root);
    world.root->add_texts("en", {{"CREDITS_SECTION_000", "Team"}, {"CREDITS_SECTION_000_001", "Code"},
                                 {"CREDITS_SECTION_000_002", "Ada\nGrace\nLinus"}});
}

std::shared_ptr<program::CreditsScreen> open_credits(MenuWorld& world)
{
    auto credits = std::make_shared<program::CreditsScreen>();
    program::mainMenu.add_screen(credits);
    world.tick();
    return credits;
}

TEST(CreditsScreen, TheLayoutFillsTheCreditsNodeAndOnlyBlocksOnScreenShow)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_credits(world);
        auto credits = open_credits(world);
        auto* multiText = credits->find_gui_node("credits")->find_component<GuiMultiTextInstance>();
        ASSERT_NE(multiText, nullptr);
        ASSERT_EQ(multiText->instanceArray.Length(), 4);  // header, title, and the three names in two blocks
        EXPECT_EQ(multiText->instancePosArray[3], Vec2(0, 260));
        EXPECT_EQ(credits->credtisTotalHeight, 300.0f);
        EXPECT_TRUE(credits->find_gui_node("HEADER")->_isHidden);

        // The header sits at 80 and is 40 high.
        const auto header_shown = [&](float offset) {
            credits->creditsCurrentOffset = offset;
            credits->update_gui();
            return !multiText->instanceArray[0]->_isHidden;
        };
        EXPECT_FALSE(header_shown(80 - 1080));  // top exactly at the screen's bottom
        EXPECT_TRUE(header_shown(80 - 1079));
        EXPECT_FALSE(header_shown(120));  // bottom exactly at the screen's top
        EXPECT_TRUE(header_shown(119));
        program::mainMenu.remove_all_screens();
    });
}

TEST(CreditsScreen, TheSpeedEasesPausesOnlyOfflineAndTheScrollNeverRewindsBelowZero)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto credits = open_credits(world);
        EXPECT_FLOAT_EQ(credits->ScrollSpeed(), 154.28572f);
        EXPECT_FLOAT_EQ(credits->ScrollSpeedMin(), -308.57144f);
        EXPECT_FLOAT_EQ(credits->ScrollSpeedMax(), 308.57144f);
        EXPECT_EQ(credits->creditsCurrentSpeed, credits->ScrollSpeed());  // full speed from the start
        credits->part = 1;
        credits->credtisTotalHeight = 1e6f;

        world.pads->pads[0].dpadUp = true;
        world.pads->pads[1].dpadDown = true;
        world.tick();
        EXPECT_FLOAT_EQ(credits->creditsCurrentSpeed, 1.25f * credits->ScrollSpeed());  // up wins
        world.pads->pads[0].dpadUp = false;
        world.ticks(600);  // rewinding, down to the start
        EXPECT_FLOAT_EQ(credits->creditsCurrentSpeed, credits->ScrollSpeedMin());
        EXPECT_EQ(credits->creditsCurrentOffset, 0.0f);
        EXPECT_EQ(credits->part, 1);
        world.pads->pads[1].dpadDown = false;

        world.pads->pads[0].a = true;
        world.tick();
        world.pads->pads[0].a = false;
        EXPECT_TRUE(credits->paused);
        credits->paused = false;
        credits->creditsCurrentSpeed = 0;
        world.ticks(5);
        EXPECT_NEAR(credits->creditsCurrentSpeed / credits->ScrollSpeed(), 1 - std::pow(0.75, 5), 1e-6);

        online::set_GlobalMode(online::GlobalModeEnum::host);
        world.pads->pads[0].a = true;
        world.tick();
        EXPECT_FALSE(credits->paused);
        online::set_GlobalMode(online::GlobalModeEnum::offline);
        program::mainMenu.remove_all_screens();
    });
}

TEST(CreditsScreen, AScrollingTickAllocatesNothingOnceWarm)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_credits(world);
        auto credits = open_credits(world);
        credits->part = 1;
        credits->credtisTotalHeight = 1e6f;
        world.pads->pads[0].dpadUp = true;
        world.ticks(30);
        AllocationCounter counter;
        world.ticks(120);
        EXPECT_EQ(counter.count(), 0u);
        EXPECT_GT(credits->creditsCurrentOffset, 0.0f);
        program::mainMenu.remove_all_screens();
    });
}

TEST(CreditsScreen, TheCutsceneFollowsThePhasesAndZeroLengthsNeitherHangNorMakeNaN)
{
    run_in_fresh_process([] {
        MenuWorld world;
        install_credits(world);
        auto credits = open_credits(world);
        EXPECT_NEAR(credits->cutscene_time(600), 1.0f / 60, 1e-6);  // one tick of the one-second start
        credits->part = 1;
        credits->creditsCurrentOffset = 150;
        credits->update_gui();
        auto* cutscene = dynamic_cast<GuiCutsceneInstance*>(credits->find_gui_node("MAIN_CUTSCENE"));
        ASSERT_NE(cutscene, nullptr);
        EXPECT_TRUE(cutscene->isPaused);
        EXPECT_FLOAT_EQ(cutscene->accumulatedTime, 1 + 7 * 0.5f);
        credits->part = 2;
        credits->startEndTimer = 0.5f;
        EXPECT_FLOAT_EQ(credits->cutscene_time(600), 10 - 0.5f * 2);
        program::mainMenu.remove_all_screens();

        // No extras data, no layout: phases of no length and nothing to scroll.
        test_support::put_asset<ExtrasScreenData>("ExtrasScreen", std::make_shared<ExtrasScreenData>());
        world.root->globals->guiCredits = AssetRef_s<GuiNodeData>();
        auto bare = open_credits(world);
        EXPECT_EQ(bare->credtisTotalHeight, 0.0f);
        for (int32_t phase : {0, 1, 2}) {
            bare->part = phase;
            EXPECT_TRUE(std::isfinite(bare->cutscene_time(600))) << phase;
        }
        bare->part = 1;
        EXPECT_EQ(bare->cutscene_time(600), 0.0f);
        world.events();
        world.ticks(3);  // start, scroll past the end, end
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        const std::vector<std::string> events = world.events();
        EXPECT_NE(std::find(events.begin(), events.end(), "menuBack"), events.end());
    });
}

TEST(CreditsScreen, AtTheEndOfTheGameTheMasterPublishesItAndOption2HandsOverToTheMode)
{
    run_in_fresh_process([] {
        MenuWorld world;
        auto mode = std::make_shared<CountingMode>();
        online::GlobalState()->gameMode = mode;
        const int32_t menuId = online::GlobalState()->menuId;
        auto credits = open_credits(world);
        EXPECT_TRUE(credits->isEndGame);
        EXPECT_TRUE(credits->bMenuAction.is_null());
        EXPECT_EQ(online::GlobalState()->menuId, menuId + 1);
        EXPECT_TRUE(credits->is_the_right_screen_corresponding_to_global_state_menu(online::GlobalState()->currentMenu));
        EXPECT_EQ(audio::get_music_manager_state(), "credits");

        world.pads->pads[0].b = true;  // cancel does not leave, any button shows the hint
        world.tick();
        world.pads->pads[0].b = false;
        EXPECT_EQ(credits->guiSkipTimer, 120);
        EXPECT_EQ(MenuWorld::top<program::CreditsScreen>(), credits.get());
        world.pads->pads[0].y = true;  // option 2
        world.tick();
        EXPECT_TRUE(program::mainMenu.IsEmpty());
        EXPECT_EQ(mode->nexts, 1);
    });
}

}  // namespace
