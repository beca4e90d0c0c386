// The sample game's training in a real window under Xvfb with a pad SDL
// makes up: the training list offers the sample's lesson beside free
// training, with its hint; the lesson starts at once with its own level;
// free training's pause menu has its spawners, and a spawner's choice lists
// the enemies the sample lets free training spawn. Every text named here is
// drawn in ink the window shows.

#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/enemy_select_popup.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;
using Training = GameMode::Training;

const program::MenuScreen* top_menu()
{
    const auto& screens = program::get_ScreenManager().screenList;
    return screens.empty() ? nullptr : dynamic_cast<const program::MenuScreen*>(screens.back().get());
}

bool cursor_on(const char* key)
{
    const auto* menu = top_menu();
    return menu && program::cursor_on(*menu, program::option_text(key));
}

std::string text_of(const char* key)
{
    return std::string(main_::get_string(String(key)).view_or_empty());
}

const Training* training()
{
    return dynamic_cast<const Training*>(online::GlobalState()->gameMode.get());
}

// How many pixels of each drawn text's box differ from the box's corner: the
// ink the window shows for that text. The glyphs sit on the box's base line
// and may reach below it, so the box is read down to one more line.
std::map<std::string, int32_t> drawn_ink()
{
    struct Drawn {
        std::string text;
        Vec2 topLeft;
        IntVec2 box;
    };
    std::vector<Drawn> drawn;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) {
        drawn.push_back({std::string(text.text), text.topLeft, text.box});
    };
    const Picture picture = draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    std::map<std::string, int32_t> ink;
    for (const Drawn& text : drawn) {
        const int32_t left = std::max(0, static_cast<int32_t>(text.topLeft.x));
        const int32_t top = std::max(0, static_cast<int32_t>(text.topLeft.y));
        const int32_t right = std::min(picture.width, left + text.box.x);
        const int32_t bottom = std::min(picture.height, top + 2 * text.box.y);
        if (right <= left || bottom <= top) continue;
        const fna::Color corner = picture.at(left, top);
        int32_t count = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) count += picture.at(x, y) == corner ? 0 : 1;
        ink[text.text] = std::max(ink[text.text], count);
    }
    return ink;
}

// Every one of `texts` is drawn with ink enough for a letter or more.
void expect_shown(const std::vector<std::string>& texts, const char* where)
{
    const std::map<std::string, int32_t> ink = drawn_ink();
    for (const std::string& text : texts) {
        const auto found = ink.find(text);
        EXPECT_NE(found, ink.end()) << where << ": \"" << text << "\" is not drawn";
        if (found != ink.end()) EXPECT_GT(found->second, 20) << where << ": \"" << text << "\" shows no ink";
    }
}

testing::AssertionResult open_the_training(VirtualPad& pad)
{
    if (!tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                   "reached the main menu"))
        return testing::AssertionFailure() << "no main menu";
    if (!tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                   [] { return main_menu_on(program::MenuScreen::SubmenuEnum::training); }, "moved to Training"))
        return testing::AssertionFailure() << "no Training entry";
    return tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::TrainingSelectScreen>() != nullptr; },
                     "opened the training");
}

}  // namespace

struct SampleTrainingInTheWindow : SampleWindowTest {
    SampleTrainingInTheWindow() : SampleWindowTest(1280, 720, Fonts::needed) {}
};

TEST_F(SampleTrainingInTheWindow, TheListOffersTheLessonWithItsHintAndTheLessonStartsOnItsOwnLevel)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(open_the_training(pad));
        ASSERT_EQ(top_menu()->entry_count(), 2) << "free training and the one lesson";
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("LESSON_BASICS"); },
                              "moved to the lesson"));
        expect_shown({text_of("FREE_TRAINING"), text_of("LESSON_BASICS"), text_of("LESSON_BASICS_DESC")}, "the training list");

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::shell().in_gameplay(); },
                              "started the lesson"));
        ASSERT_NE(training(), nullptr);
        EXPECT_EQ(training()->mode, Training::ModeEnum::lesson);
        EXPECT_EQ(std::string(training()->get_LevelRef().Path().view_or_empty()), "Levels/Lesson_Basics");
    });
}

TEST_F(SampleTrainingInTheWindow, FreeTrainingsPauseMenuHasItsSpawnersAndASpawnerListsTheSpawnableEnemies)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(open_the_training(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::shell().in_gameplay(); },
                              "started free training"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_START,
                              [] { return dynamic_cast<const program::PauseMenuScreen*>(top_menu()) != nullptr; },
                              "paused"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("TRN_SPAWNER_A"); },
                              "moved to the first spawner"));
        // The spawner shows the enemy it spawns by name.
        expect_shown({text_of("TRN_SPAWNER_A"), text_of("ENEMY_LOOKOUT")}, "the pause menu");
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return dynamic_cast<const program::EnemySelectPopup*>(top_menu()) != nullptr; },
                              "opened the spawner's choice"));
        EXPECT_EQ(top_menu()->entry_count(), 1);
        expect_shown({text_of("ENEMY_LOOKOUT")}, "the spawner's choice");
    });
}
