// The sample game's options as a player changes them, in a real window under
// Xvfb with a pad SDL makes up: from the main menu into OPTIONS, the music
// volume lowered on the sound screen, the luminosity raised on the video
// screen, whose new gamma the window's pixels show at once, and the pad's
// jump moved onto another button on the controls screen; then the program is
// started again: the volume reaches the sound engine, the picture keeps its
// gamma from the first frame, and the pad jumps with its new button. French
// chosen on the language screen is saved at once, shows the title, and the
// menus speak it, also after a restart. The keyboard alone (SDL's key
// events) goes from the intro to its own screen, whose new jump key holds
// after a restart. Four pads on the controls screen at once each bind their
// own jump in their own column. The demo configuration's gamma test shows
// its grey steps under the luminosity's gamma, and back closes it. The
// video screen's full screen switch changes the window at the next frame.
//
// The program is stepped one logic tick at a time; the script taps one
// button at a time until the screen shows what the tap was for.

#include "_VuvoViduVer/MetaGame/screens/options/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/gamma_test_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/keyboard_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/language_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "platform/input.h"
#include "framework/graphics_host.h"
#include "framework/data_folders.h"
#include "framework/video_playback.h"
#include "framework/xna_host.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"
#include "schema/save_game.h"
#include "sound_engine/wwise_recording.h"
#include "_VuvoViduVer/MetaGame/screens/options/sound_options_screen.h"

#include "data_folder/gui_layouts.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/fresh_process.h"
#include "support/run_program.h"
#include "support/scoped_environment.h"
#include "support/virtual_pad.h"
#include "support/window_manager.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

// The two starts of a test are separate processes, so the path of their common save folder travels
// in this environment variable. The first process to reach a test's setup fills it in, and a later
// one that finds it set leaves it alone. If each process named its own folder, the second start
// would find none of the first one's settings.
constexpr const char* sharedSaveHome = "KEX_OPTIONS_TEST_SAVE_HOME";

// From the main menu, on `pad`: OPTIONS, which sits just above EXIT at the
// list's end (up from STORY), opened.
testing::AssertionResult open_options(VirtualPad& pad)
{
    // A failure is handed back unchanged, so the caller's assertion names the step that got stuck,
    // and A is not pressed on some other entry.
    if (auto moved = tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP,
                               [] { return main_menu_on(program::MenuScreen::SubmenuEnum::options); }, "moved to OPTIONS");
        !moved)
        return moved;
    // The tapping ends once the options screen is on top, not when the button goes down, so the
    // caller can steer the new screen straight away.
    return tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                     "opened the options");
}

// A pixel of the settings screens' backdrop, away from their title and entries.
fna::Color backdrop(const Picture& picture)
{
    // The point is taken relative to the rectangle the picture is drawn in, not to the window, so
    // borders around the picture do not shift it. For a rectangle of 800 x 450 at (0, 15) it is
    // pixel (20, 442): 800 / 40 across and 15 + 427 down.
    const Rect_s& rect = graphics::currentRenderRect;
    return picture.at(static_cast<int32_t>(rect.x + rect.width / 40), static_cast<int32_t>(rect.y + rect.height * 19 / 20));
}

// A channel as the presentation pass shows it under `gamma` (the shader
// raises the colour to 1 / gamma).
int32_t under_gamma(uint8_t channel, double gamma)
{
    // The channel is scaled to 0..1, raised and scaled back: 64 under a gamma of 1.41 gives 255 *
    // (64 / 255) ^ 0.709, rounded to 96. 0 and 255 stay where they are under any positive gamma,
    // and a gamma of 1 changes nothing.
    return static_cast<int32_t>(std::lround(255.0 * std::pow(channel / 255.0, 1.0 / gamma)));
}

// The expected colour is worked out from the plain pixel as read back, so `plain` must come from a
// picture drawn with a gamma of 1, and both must be the same spot of the same scene.
void expect_gamma_between(const fna::Color& plain, const fna::Color& shown, double gamma)
{
    // Both readings are already rounded to whole levels, so two levels of difference are allowed.
    // The curve is steep near black, where 0 stays 0 but 1 becomes 5, so very dark samples compare
    // badly.
    EXPECT_NEAR(shown.R, under_gamma(plain.R, gamma), 2);
    EXPECT_NEAR(shown.G, under_gamma(plain.G, gamma), 2);
    EXPECT_NEAR(shown.B, under_gamma(plain.B, gamma), 2);
}

}  // namespace

using SampleOptionsInTheWindow = SampleWindowTest;

// The first start changes the settings through the menus and the second only looks at what came
// back. They share nothing but the save folder, so whatever the second one finds must have gone
// through the files.
TEST_F(SampleOptionsInTheWindow, TheVolumeTheLuminosityAndThePadsBindingsChangedInTheMenusHoldAfterARestart)
{
    // Both starts keep their save folder in this process's folder (each
    // fresh process runs this body again, and takes the path named here).
    ScopedEnvironment environment;
    if (!std::getenv(sharedSaveHome)) environment.set(sharedSaveHome, (folder.path() / "home").c_str());
    // This must follow the line above, which makes sure the variable is set; getenv would
    // otherwise give null.
    environment.set("XDG_DATA_HOME", std::getenv(sharedSaveHome));
    // 1.41 ^ (150 / 50 - 2): the gamma of a luminosity of 150.
    constexpr double raisedGamma = 1.41;

    // A failed ASSERT inside returns from this lambda only, not from the test body around it.
    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        // The starting values are asserted because later steps count from them. A luminosity of
        // 100 gives 1.41 ^ (100 / 50 - 2) = 1.41 ^ 0 = 1, so the pictures taken before the change
        // show the plain colours.
        ASSERT_EQ(program::config->musicVolume, 100);
        ASSERT_EQ(program::config->gammaCorrection, 100);

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        ASSERT_TRUE(open_options(pad));

        // Sound: the music volume, the screen's first entry, three steps down.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("AUDIO"); }, "moved to AUDIO"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::SoundOptionsScreen>() != nullptr; },
                              "opened the sound options"));
        // Checked without a tap: the screen must open with its cursor on the music, or the taps to
        // the left would lower something else.
        ASSERT_TRUE(cursor_on("AUDIO_MUSIC"));
        // The tapping stops at 70 or below instead of at exactly 70. If the step size changes and
        // the value jumps past 70, the loop still ends and the exact check below reports the
        // number reached, instead of the taps running out.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, [] { return program::config->musicVolume <= 70; },
                              "lowered the music"));
        EXPECT_EQ(program::config->musicVolume, 70);
        // The neighbouring slider must not have moved along with the music.
        EXPECT_EQ(program::config->effectsVolume, 100);
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "came back to the options"));

        // Video: the luminosity, watched in the window as it rises to 150.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO"); }, "moved to VIDEO"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::GraphicsOptionsScreen>() != nullptr; },
                              "opened the video options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO_LUMINOSITY"); },
                              "moved to the luminosity"));
        // Taken once the cursor is already on the luminosity, so that this picture and the raised
        // one show the same screen with the same entry selected and differ by the gamma.
        const fna::Color plain = backdrop(draw_and_read());
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [] { return program::config->gammaCorrection >= 150; },
                              "raised the luminosity"));
        EXPECT_EQ(program::config->gammaCorrection, 150);
        const fna::Color raised = backdrop(draw_and_read());
        // The gamma comparison alone would also pass on a black or a white spot, which no gamma
        // changes. Asking for a clear rise proves that the sampled spot can show the effect.
        EXPECT_GT(raised.B, plain.B + 10) << "the picture is brighter";
        expect_gamma_between(plain, raised, raisedGamma);

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "came back to the options again"));

        // Controls: the pad's jump moved onto X, whose attack takes A.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return cursor_on("CONTROLLER_CONFIG"); },
                              "moved to the controls"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::ControlsConfigScreen>() != nullptr; },
                              "opened the controls"));
        // The controls screen keeps one cursor for each pad, so the selected entry is asked for by
        // pad index, here 0. The entry is recognised by its shown text, compared with the text the
        // option key gives in the current language. The null checks let the test answer false
        // while another screen is on top.
        const auto on_jump = [] {
            const auto* controls = top_screen<program::ControlsConfigScreen>();
            const MenuEntry* entry = controls ? controls->entry_at(controls->get_selected_menu_entry_id(0)) : nullptr;
            return entry && entry->text.view_or_empty() == program::option_text("CTRL_JUMP").view_or_empty();
        };
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, on_jump, "moved to the jump"));
        // The wait has to be seen before X is touched, because the next button pressed is the one
        // that gets bound. The screen is used without a null check, which relies on it staying on
        // top while A is tapped.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::ControlsConfigScreen>()->waitingForInputArray[0]; },
                              "waited for a button"));
        // A reference to the live record of the first pad, so the condition below sees the new
        // button as soon as a tick has stored it.
        const Configuration::GamePadConfig& bindings = *program::config->gamePadConfigArray[0];
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_X, [&] { return bindings.jump == GamePadButtonEnum::X_Square_Y_LeftButton; },
                              "bound the jump"));
        // Binding a button that is already in use swaps the two actions, so attack gets the button
        // jump gave up and the two never share one.
        EXPECT_EQ(bindings.attack, GamePadButtonEnum::A_Cross_B_DownButton);

        // Leaving the options writes the settings.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "left the controls"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "left the options"));
        // Checked before the shutdown, so the file can only have been written by leaving the
        // menus.
        EXPECT_TRUE(std::filesystem::exists(platform::get_save_file_path("Config.txt")));

        // The program is shut down first, while the host it runs on still exists.
        program::shutdown();
        xna::destroy();
    });

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        // Read before any input or tick of this script, so these are the values the start itself
        // loaded.
        EXPECT_EQ(program::config->musicVolume, 70);
        EXPECT_EQ(program::config->gammaCorrection, 150);
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        // The setting of 70 reaches the engine as a fraction, 70 / 100. The comparison is exact:
        // dividing the two as floats rounds to the same value as the literal 0.7f.
        EXPECT_EQ(Wwise::recording::rtpc("MusicVolume"), 0.7f) << "the sound engine plays the music at 70 %";
        EXPECT_EQ(Wwise::recording::rtpc("SfxVolume"), 1.0f);

        // The main menu, as shown, against the same frame at the default luminosity.
        const fna::Color shown = backdrop(draw_and_read());
        program::config->gammaCorrection = 100;
        const fna::Color plain = backdrop(draw_and_read());
        expect_gamma_between(plain, shown, raisedGamma);

        // The pad's X jumps now, and nothing else.
        pad.set_button(SDL_CONTROLLER_BUTTON_X, true);
        program::do_update();
        EXPECT_TRUE(input::is_pressed_on_any_controller(ActionEnum::jump));
        EXPECT_FALSE(input::is_pressed_on_any_controller(ActionEnum::attack));
        // X is let go and A pressed before the same update, so a single tick must both end the
        // jump and start the attack. Each press is checked against the other action too, which
        // would catch a button bound to both.
        pad.set_button(SDL_CONTROLLER_BUTTON_X, false);
        pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
        program::do_update();
        EXPECT_TRUE(input::is_pressed_on_any_controller(ActionEnum::attack));
        EXPECT_FALSE(input::is_pressed_on_any_controller(ActionEnum::jump));
        pad.set_button(SDL_CONTROLLER_BUTTON_A, false);

        program::shutdown();
        xna::destroy();
    });
}

// Between the two starts only the save folder is shared, as in the test above. The first entry of
// the main menu serves as the sign of the language the menus speak.
TEST_F(SampleOptionsInTheWindow, AnotherLanguageIsSavedAtOnceShowsTheTitleAndIsSpokenAfterARestart)
{
    ScopedEnvironment environment;
    if (!std::getenv(sharedSaveHome)) environment.set(sharedSaveHome, (folder.path() / "home").c_str());
    environment.set("XDG_DATA_HOME", std::getenv(sharedSaveHome));
    // Gives an empty string when the main menu is not on top or has no entries, so a wrong screen
    // shows up as a failed comparison instead of a crash.
    const auto first_entry = [] {
        const auto* menu = top_screen<program::MainMenuScreen>();
        return menu && menu->entry_count() > 0 ? std::string(menu->entry_at(0)->text.view_or_empty()) : std::string();
    };

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        // The starting language has to be English, or finding the French text later would not
        // prove that the choice did anything.
        EXPECT_EQ(first_entry(), "Story");
        ASSERT_TRUE(open_options(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("LANGUAGE"); }, "moved to LANGUAGE"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::LanguageOptionsScreen>() != nullptr; },
                              "opened the languages"));
        // The cursor starts on English; the next entry is French.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] {
            // The entry is found by its shown name, the UTF-8 text "Français", and not by an
            // option key as on the other screens.
            const auto* languages = top_screen<program::LanguageOptionsScreen>();
            return languages && languages->entry_at(languages->get_selected_menu_entry_id(0))->text.view_or_empty() == "Français";
        }, "moved to French"));
        // The condition is the title screen and not the options, since the choice itself leads
        // there and the taps must stop before going on past it.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::TitleScreen>() != nullptr; },
                              "chose French"));
        EXPECT_EQ(program::config->currentLanguage.str(), "fr");
        // Written already, the options never left: a fresh settings record reads it.
        auto fresh = std::make_shared<Configuration>();
        // The file is read into objects made just for this, so the running program's own settings
        // stay as they are and the value checked comes from the disk.
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(fresh));
        EXPECT_EQ(fresh->currentLanguage.str(), "fr");
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu again"));
        // The text changes within the same run, which shows that the new language does not wait
        // for a restart.
        EXPECT_EQ(first_entry(), "Histoire");

        program::shutdown();
        xna::destroy();
    });

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        // Checked before the first press, so the language was loaded by the start and not chosen
        // again.
        EXPECT_EQ(program::config->currentLanguage.str(), "fr");
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        EXPECT_EQ(first_entry(), "Histoire");

        program::shutdown();
        xna::destroy();
    });
}

// No virtual pad is created in this test. The input consists of SDL key events, so a menu that
// could only be left or confirmed with a pad would stop the script.
TEST_F(SampleOptionsInTheWindow, TheKeyboardAloneReachesItsScreenAndAKeyItBindsHoldsAfterARestart)
{
    ScopedEnvironment environment;
    if (!std::getenv(sharedSaveHome)) environment.set(sharedSaveHome, (folder.path() / "home").c_str());
    environment.set("XDG_DATA_HOME", std::getenv(sharedSaveHome));

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        // No pad: the intro, the title and every menu with the keys only.
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::MainMenuScreen>() != nullptr; }, "reached the main menu"));
        ASSERT_TRUE(key_until(SDLK_UP, [] { return main_menu_on(program::MenuScreen::SubmenuEnum::options); }, "moved to OPTIONS"));
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::OptionsScreen>() != nullptr; }, "opened the options"));
        ASSERT_TRUE(key_until(SDLK_DOWN, [] { return cursor_on("KEYBOARD_CONFIG"); }, "moved to the keyboard"));
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::KeyboardConfigScreen>() != nullptr; },
                              "opened the keyboard's screen"));
        ASSERT_TRUE(key_until(SDLK_DOWN, [] { return cursor_on("CTRL_JUMP"); }, "moved to the jump"));
        // Enter opens the wait and must have done so before J is sent, since the next key is taken
        // as the binding. This screen has a single waiting flag, where the pads' screen has one
        // for each pad.
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::KeyboardConfigScreen>()->waitingForInput; },
                              "waited for a key"));
        const Configuration::KeyboardConfig& keys = *program::config->keyboardConfig;
        // If jump were on J already, the next step would prove nothing, so the default is asserted
        // first.
        ASSERT_EQ(keys.jump, KeyboardKeyEnum::Space);
        ASSERT_TRUE(key_until(SDLK_j, [&] { return keys.jump == KeyboardKeyEnum::J; }, "bound the jump"));
        // Backspace leaves the screen, which saves, and then the options.
        ASSERT_TRUE(key_until(SDLK_BACKSPACE, [] { return top_screen<program::OptionsScreen>() != nullptr; }, "left the keyboard's screen"));
        ASSERT_TRUE(key_until(SDLK_BACKSPACE, [] { return top_screen<program::MainMenuScreen>() != nullptr; }, "left the options"));

        program::shutdown();
        xna::destroy();
    });

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        EXPECT_EQ(program::config->keyboardConfig->jump, KeyboardKeyEnum::J);
        // Only the key going down is sent, so J counts as held during the update. The bindings are
        // tested right after the start, without going to the menus first.
        push_key(SDL_KEYDOWN, SDLK_j);
        program::do_update();
        EXPECT_TRUE(input::is_pressed(input::keyboardController, ActionEnum::jump));
        // J has to be released before Space is tried. Were it still held, jump would stay pressed
        // and the check below could not tell which key caused it.
        push_key(SDL_KEYUP, SDLK_j);
        push_key(SDL_KEYDOWN, SDLK_SPACE);
        program::do_update();
        EXPECT_FALSE(input::is_pressed(input::keyboardController, ActionEnum::jump)) << "Space no longer jumps";
        push_key(SDL_KEYUP, SDLK_SPACE);

        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleOptionsInTheWindow, TheGammaTestShowsItsGreyStepsUnderTheLuminositysGammaAndBackClosesIt)
{
    ScopedEnvironment environment;
    // A single start needs no folder shared between processes, so the variable for the common path
    // is not used here.
    environment.set("XDG_DATA_HOME", (folder.path() / "home").c_str());

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        // The demo configuration's options offer the test.
        main_::get_MetaGameConfig()->demoMode = true;
        ASSERT_TRUE(open_options(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO_GAMMA_TEST"); },
                              "moved to the gamma test"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::GammaTestScreen>() != nullptr; },
                              "opened the gamma test"));
        int32_t ticks = 0;  // its opening transition over
        // Plays on without pressing anything. The condition counts how often it is asked and first
        // holds the 31st time, within the limit of 40.
        ASSERT_TRUE(play_until([&] { return ++ticks > 30; }, [](int32_t) {}, 40, "let the screen settle"));

        // The centre of each grey step, in the window.
        const Rect_s& rect = graphics::currentRenderRect;
        // The layout's numbers are for a picture of 1920 x 1080 and are scaled to the rectangle
        // actually drawn: a layout x of 960 in a rectangle 800 wide lands 400 pixels from its left
        // edge. Adding half a step puts the point in the middle of the square, away from the edges
        // where neighbouring greys could mix.
        const auto step = [&](const Picture& picture, int32_t i) {
            const float x = gui_layouts::gammaTestLeft + gui_layouts::gammaTestStepSize * (static_cast<float>(i) + 0.5f);
            const float y = gui_layouts::gammaTestTop + gui_layouts::gammaTestStepSize / 2;
            return picture.at(static_cast<int32_t>(rect.x + rect.width * x / 1920), static_cast<int32_t>(rect.y + rect.height * y / 1080));
        };
        const Picture plain = draw_and_read();
        // Set directly instead of through the video screen, so the gamma test stays on top and
        // both pictures show the same steps.
        program::config->gammaCorrection = 150;
        const Picture raised = draw_and_read();
        for (int32_t i = 0; i < gui_layouts::gammaTestSteps; ++i) {
            // The greys are spread evenly from 0 to 255, and the division drops the fraction,
            // which the tolerance of 1 allows for. With nine steps, for example, step 4 would be
            // 255 * 4 / 8 = 127, and a gamma of 1.41 would lift it to about 156.
            const int32_t grey = 255 * i / (gui_layouts::gammaTestSteps - 1);
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_NEAR(step(plain, i).R, grey, 1);
            EXPECT_NEAR(step(plain, i).B, grey, 1);
            expect_gamma_between(step(plain, i), step(raised, i), 1.41);  // 1.41 ^ (150 / 50 - 2)
        }
        // The two ends are compared exactly, because 0 and 1 raised to any positive power stay 0
        // and 1. An added brightness would move the black, a multiplied one would too easily clip
        // the greys below white.
        EXPECT_EQ(step(raised, 0).R, 0) << "black stays black";
        EXPECT_EQ(step(raised, gui_layouts::gammaTestSteps - 1).R, 255) << "white stays white";
        EXPECT_GT(step(raised, 4).R, step(plain, 4).R + 25) << "the middle grey is lifted";

        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "closed the gamma test"));
        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleOptionsInTheWindow, FourPadsOnTheControlsScreenBindTheirOwnJumpsAtOnce)
{
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", (folder.path() / "home").c_str());

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        // The index in this vector is also used as the pad's index for cursors, waiting flags and
        // bindings, so the pads are attached one after another in that order.
        std::vector<std::unique_ptr<VirtualPad>> pads;
        for (int32_t i = 0; i < 4; ++i) {
            pads.push_back(std::make_unique<VirtualPad>());
            ASSERT_TRUE(pads.back()->attached()) << pads.back()->error();
        }
        // The menus before the controls screen are walked by the first pad alone; the others press
        // nothing until the controls are open.
        VirtualPad& first = *pads[0];
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        ASSERT_TRUE(open_options(first));
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return cursor_on("CONTROLLER_CONFIG"); },
                              "moved to the controls"));
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::ControlsConfigScreen>() != nullptr; },
                              "opened the controls"));

        // Every pad walks its own cursor, waits and binds, all in the same ticks.
        const auto on_jump = [](int32_t pad) {
            const auto* controls = top_screen<program::ControlsConfigScreen>();
            const MenuEntry* entry = controls ? controls->entry_at(controls->get_selected_menu_entry_id(pad)) : nullptr;
            return entry && entry->text.view_or_empty() == program::option_text("CTRL_JUMP").view_or_empty();
        };
        const auto waiting = [](int32_t pad) {
            const auto* controls = top_screen<program::ControlsConfigScreen>();
            return controls && controls->waitingForInputArray[static_cast<size_t>(pad)];
        };
        // Both lists run by pad index: `buttons` is what the pad presses and `bound` what its jump
        // must then hold. The four differ, so a binding that lands in another pad's column cannot
        // pass for the right one.
        const SDL_GameControllerButton buttons[4] = {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                                     SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER};
        const GamePadButtonEnum bound[4] = {GamePadButtonEnum::X_Square_Y_LeftButton, GamePadButtonEnum::Y_Triangle_X_UpButton,
                                            GamePadButtonEnum::RB_R1_R, GamePadButtonEnum::LB_L1_L};
        const auto jump = [](int32_t pad) { return program::config->gamePadConfigArray[pad]->jump; };
        // True only when the test holds for all four pads at the same moment, so a pad that has
        // reached its goal must stay there while the others catch up.
        const auto all = [](const std::function<bool(int32_t)>& test) {
            for (int32_t pad = 0; pad < 4; ++pad)
                if (!test(pad)) return false;
            return true;
        };
        // Each pad taps `button` until its own `done`, all together.
        const auto together = [&](const std::function<SDL_GameControllerButton(int32_t)>& button,
                                  const std::function<bool(int32_t)>& done, const char* goal) {
            // Each pad holds its button for 2 ticks out of 12 (ticks 0 and 1, 12 and 13, and so
            // on), so every tap is a new press, with at most 100 taps in 1200 ticks. A pad that is
            // done presses nothing more: otherwise its cursor would move on past the jump, or a
            // second A would be taken as the button to bind.
            const auto result = play_until([&] { return all(done); }, [&](int32_t tick) {
                for (int32_t pad = 0; pad < 4; ++pad) pads[pad]->set_button(button(pad), !done(pad) && tick % 12 < 2);
            }, 1200, goal);
            // The last goal can be reached while a button is still down, so all four are released
            // here, also after a failure. Otherwise the press would carry over into the next
            // stage.
            for (int32_t pad = 0; pad < 4; ++pad) pads[pad]->set_button(button(pad), false);
            return result;
        };
        // The three stages must follow one another: every pad stands on its jump before any
        // presses A, and every pad waits before any presses its new button.
        ASSERT_TRUE(together([](int32_t) { return SDL_CONTROLLER_BUTTON_DPAD_DOWN; }, on_jump, "moved every pad to its jump"));
        ASSERT_TRUE(together([](int32_t) { return SDL_CONTROLLER_BUTTON_A; }, waiting, "made every pad wait"));
        ASSERT_TRUE(together([&](int32_t pad) { return buttons[pad]; }, [&](int32_t pad) { return jump(pad) == bound[pad]; },
                             "bound every pad's jump"));
        for (int32_t pad = 0; pad < 4; ++pad) {
            // Taking a button must also end the wait, or the pad's next press would be bound as
            // well.
            EXPECT_FALSE(waiting(pad)) << pad;
            EXPECT_EQ(jump(pad), bound[pad]) << pad;
        }
        EXPECT_EQ(program::config->gamePadConfigArray[0]->attack, GamePadButtonEnum::A_Cross_B_DownButton) << "X's action took A";

        // Leaving writes them: a fresh record reads all four back.
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "left the controls"));
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_B, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "left the options"));
        // Read from the disk into a new record, since the live settings would hold the bindings
        // even if nothing had been written.
        auto fresh = std::make_shared<Configuration>();
        platform::initial_load_config_and_optionaly_save(box(std::make_shared<SaveGame>()), box(fresh));
        for (int32_t pad = 0; pad < 4; ++pad) EXPECT_EQ(fresh->gamePadConfigArray[pad]->jump, bound[pad]) << pad;
        program::shutdown();
        xna::destroy();
    });
}

TEST_F(SampleOptionsInTheWindow, TheFullScreenSwitchChangesTheWindowAtTheNextFrame)
{
    // Created before the window and kept until the end of the body, because the switch to full
    // screen needs it throughout.
    WindowManager manager;  // which grants full screen
    SKIP_OR_FAIL_WITHOUT(manager);
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", (folder.path() / "home").c_str());

    run_in_fresh_process([&] {
        ASSERT_TRUE(start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                              "reached the main menu"));
        ASSERT_TRUE(open_options(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO"); }, "moved to VIDEO"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::GraphicsOptionsScreen>() != nullptr; },
                              "opened the video options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("VIDEO_FULLSCREEN"); },
                              "moved to the full screen switch"));
        // Bound once before the loop and read again after each switch, so the checks follow the
        // device's current parameters.
        const fna::PresentationParameters& back = graphics::get_Device().PresentationParameters();
        // Two turns switch there and back. The wanted state is taken from the current setting, so
        // the test does not depend on which one the program starts in.
        for (int32_t turn = 0; turn < 2; ++turn) {
            const bool wanted = !program::config->isFullScreen;
            // The entry is a toggle, so the taps must stop as soon as the setting has changed;
            // another one would undo it.
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [&] { return program::config->isFullScreen == wanted; },
                                  "switched the full screen"));
            // The tap changes only the setting that is watched above. A whole frame of the host is
            // run before the device is looked at, as that is where the window follows.
            xna::game()->RunOneFrame();
            EXPECT_EQ(back.IsFullScreen, wanted) << turn;
            // Full screen takes the desktop's mode, a window 800 x 480.
            EXPECT_EQ(back.BackBufferWidth, wanted ? 640 : 800) << turn;
            EXPECT_EQ(back.BackBufferHeight, wanted ? 360 : 480) << turn;
        }
        program::shutdown();
        xna::destroy();
    });
}
