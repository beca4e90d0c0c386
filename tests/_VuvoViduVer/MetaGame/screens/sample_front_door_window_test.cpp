// The front door's screens of the sample game as a player reads them, in a
// real window under Xvfb with a pad SDL makes up: a question over the main
// menu puts its hints on a strip of its own, where the menu's do not show;
// each settings page is titled by itself under "Options", over its hints;
// the controllers' page names its four columns, lights its cursor and
// writes its labels as tall as a line allows; how to play offers select
// alone, which turns its page and then goes back, while Escape and
// Backspace leave it be; the story's slot under the cursor is lit; the high
// scores show this machine's best with its points and no place; the join
// list's filters read in English and in French inside the window; and the
// lobby's creation pop-up is titled by itself.

#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/results/leaderboard_screen.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/screens/how_to_play_screen.h"
#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_create_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/lobby_join_screen.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/controls_config_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/story_save_slot_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "framework/graphics_host.h"
#include "gui/gui_node_instance.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "schema/configuration.h"
#include "schema/save_game.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/scoped_environment.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;
using Submenu = program::MenuScreen::SubmenuEnum;

// One text as a frame drew it: the name of its GUI node, its words and its box in window pixels.
// right and bottom are the top left corner plus the box's size, so they lie one past the last
// column and row, and loops over the box stop before them.
struct DrawnText {
    std::string node;
    std::string text;
    int32_t left, top, right, bottom;
};

// The picture of one frame and the texts drawn in it.
struct Frame {
    Picture picture;
    std::vector<DrawnText> texts;

    bool shows(const std::string& text) const
    {
        return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == text; });
    }
};

// Draws without ticking, so a change made through input or the configuration needs a rest() first
// to show. The listener is set before the draw, which makes the texts and the picture belong to
// the same frame.
Frame draw_frame()
{
    Frame frame;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& drawn) {
        // A text may come without node data; its name is then left empty, and a search by node
        // name such as "entry_text" passes over it.
        const std::string node = drawn.node._data ? std::string(drawn.node._data->name.view_or_empty()) : std::string();
        frame.texts.push_back({node, std::string(drawn.text), static_cast<int32_t>(drawn.topLeft.x),
                               static_cast<int32_t>(drawn.topLeft.y), static_cast<int32_t>(drawn.topLeft.x) + drawn.box.x,
                               static_cast<int32_t>(drawn.topLeft.y) + drawn.box.y});
    };
    frame.picture = draw_and_read();
    // The listener holds a reference to the local frame, so it is cleared before the return; a
    // later draw would otherwise write into a frame that is gone.
    GuiTextInstance::drawnTextListener = nullptr;
    return frame;
}

// Looks the key up on each call and keeps nothing, which is why the join list's test calls it
// inside its language loop, after the switch.
std::string text_of(const char* key)
{
    return std::string(main_::get_string(String(key)).view_or_empty());
}

// Ticks with nothing pressed, for the screens to settle.
void rest(int32_t ticks)
{
    // Updates without drawing and without a condition: it runs the full count of ticks and reports
    // nothing, unlike tap_until and key_until, whose result a test can assert.
    for (int32_t tick = 0; tick < ticks; ++tick) program::do_update();
}

// The layout's y (of 1080) in the window.
int32_t window_y(float y)
{
    // Scales by the render rectangle's height and adds its offset, so a picture that does not
    // start at the window's top is still hit. With a rectangle at 0 and 720 tall, 1040 becomes
    // 1040 * 720 / 1080 = 693.3, cut to 693.
    const Rect_s& rect = graphics::currentRenderRect;
    return rect.y + static_cast<int32_t>(y * static_cast<float>(rect.height) / 1080.0f);
}

// The same for the layout's x (of 1920): in a rectangle at 0 and 1280 wide, 1900 becomes 1266.
int32_t window_x(float x)
{
    const Rect_s& rect = graphics::currentRenderRect;
    return rect.x + static_cast<int32_t>(x * static_cast<float>(rect.width) / 1920.0f);
}

testing::AssertionResult to_main_menu(VirtualPad& pad)
{
    return tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MainMenuScreen>() != nullptr; },
                     "reached the main menu");
}

// On the main menu: down until the cursor is on the entry of `key`.
testing::AssertionResult to_entry(VirtualPad& pad, const char* key)
{
    // The entry is recognised by its displayed text, looked up once before moving, so the language
    // must stay the same until the cursor arrives.
    const std::string wanted = text_of(key);
    return tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] {
        const auto* menu = top_screen<program::MainMenuScreen>();
        // While another screen is on top the menu is null, the entry too, and the condition simply
        // stays false.
        const MenuEntry* entry = menu ? menu->entry_at(menu->get_selected_menu_entry_id(0)) : nullptr;
        return entry && entry->text.view_or_empty() == wanted;
    }, key);
}

// Takes whichever menu screen is on top, and is false when there is none, so it can be polled
// while screens change.
bool options_cursor_on(const char* key)
{
    const auto* menu = top_screen<program::MenuScreen>();
    return menu && program::cursor_on(*menu, program::option_text(key));
}

// Online through the loopback store, a user of its own, its runtime folder in `folder`.
void go_online(ScopedEnvironment& environment, const std::filesystem::path& folder)
{
    // The folder itself must exist, since create_directory makes one level. Both callers go online
    // before play(), with an environment object that lives until the end of the test.
    const std::filesystem::path runtime = folder / "run";
    std::filesystem::create_directory(runtime);
    // An XDG runtime directory must belong to its user alone, mode 0700. Replacing the permissions
    // drops whatever group and other bits the umask left on the new directory.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    environment.set("KEX_STORE", "loopback");
    environment.set("KEX_STORE_USER", "11");
    environment.set("KEX_STORE_NAME", "Ana");
    environment.set("XDG_RUNTIME_DIR", runtime.c_str());
}

}  // namespace

using SampleFrontDoorInTheWindow = SampleWindowTest;

TEST_F(SampleFrontDoorInTheWindow, AQuestionOverTheMainMenuShowsItsOwnHintsOnAStripWhereTheMenusDoNotShow)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return main_menu_on(Submenu::exit); }, "moved to EXIT"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::MessageBoxScreen>() != nullptr; },
                              "asked whether to leave"));
        rest(30);
        // Fetched after the rest and used with no further input, so the question stays on top
        // while the reference is in use.
        program::MessageBoxScreen& question = *top_screen<program::MessageBoxScreen>();
        const Frame with = draw_frame();
        EXPECT_TRUE(with.shows(std::string(question.aMenuAction.view_or_empty()))) << "the question's own select hint";
        // Its hints hidden, the strip they stand on shows nothing of the menu's ("Select" below it).
        GuiNodeInstance* buttons = question.find_gui_node("BUTTONS");
        ASSERT_NE(buttons, nullptr);
        // Hiding the hints but not their strip means that whatever still stands out on the strip
        // was drawn by something else. The flag is put back right after the draw, before the
        // expectations.
        buttons->_isHidden = true;
        const Picture without = draw_and_read();
        buttons->_isHidden = false;
        // The reference colour is taken at x 10, left of the band scanned from x 20, so a hint
        // inside the band cannot be mistaken for the background. The comparison is exact, so the
        // strip must be of one plain colour.
        const fna::Color strip = without.at(window_x(10), window_y(1040));
        int32_t other = 0;
        for (int32_t y = window_y(1004); y < window_y(1056); ++y)
            for (int32_t x = window_x(20); x < window_x(1900); ++x) other += without.at(x, y) != strip ? 1 : 0;
        EXPECT_EQ(other, 0) << "the main menu's hints show under the question's";
        // The count alone would also pass on an evenly dark band with no strip at all; the blue
        // level rules that out.
        EXPECT_GT(strip.B, 40) << "the strip is the screens' blue, not the shade";
    });
}

TEST_F(SampleFrontDoorInTheWindow, EachSettingsPageIsTitledByItselfUnderOptionsOverItsHints)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return main_menu_on(Submenu::options); }, "moved to OPTIONS"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "opened the options"));
        for (const char* page : {"AUDIO", "VIDEO", "HUD"}) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return options_cursor_on(page); }, page));
            // The options screen's address is kept to tell both moves: a page is open once another
            // screen is on top, and closed once this one is back. The loop thus needs no knowledge
            // of the pages' own types.
            program::GameScreen* options = top_screen<program::GameScreen>();
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [&] { return top_screen<program::GameScreen>() != options; },
                                  "opened the page"));
            rest(20);
            const Frame frame = draw_frame();
            EXPECT_TRUE(frame.shows(text_of("OPTIONS")));
            EXPECT_TRUE(frame.shows(text_of(page))) << "the page's own title";
            EXPECT_TRUE(frame.shows(text_of("BTN_BACK"))) << "the back hint";
            const auto hint = std::find_if(frame.texts.begin(), frame.texts.end(),
                                           [](const DrawnText& t) { return t.text == text_of("BTN_BACK"); });
            // The guard avoids reading past the end when the hint is absent, which the expectation
            // above has already reported. In a rectangle at 0 and 720 tall, the hint's top must be
            // below row 660.
            if (hint != frame.texts.end()) EXPECT_GT(hint->top, window_y(990)) << "along the bottom";
            // The next page is reached by moving the options' cursor down, so the loop must be
            // back on that screen before it goes on.
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, [&] { return top_screen<program::GameScreen>() == options; },
                                  "back to the options"));
        }
    });
}

// A window as large as a player's: the labels' height is what is read.
struct SampleControllersPage : SampleWindowTest {
    SampleControllersPage() : SampleWindowTest(1280, 720, Fonts::needed) {}
};

TEST_F(SampleControllersPage, NamesItsFourColumnsLightsItsCursorAndWritesItsLabelsAsTallAsALineAllows)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, [] { return main_menu_on(Submenu::options); }, "moved to OPTIONS"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::OptionsScreen>() != nullptr; },
                              "opened the options"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return options_cursor_on("CONTROLLER_CONFIG"); },
                              "moved to the controllers"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::ControlsConfigScreen>() != nullptr; },
                              "opened the controllers"));
        rest(20);
        const Frame frame = draw_frame();
        for (const char* column : {"CONTROLS_PAD_1", "CONTROLS_PAD_2", "CONTROLS_PAD_3", "CONTROLS_PAD_4"})
            EXPECT_TRUE(frame.shows(text_of(column))) << column;
        EXPECT_TRUE(frame.shows(text_of("CONTROLLER_CONFIG")));
        // A negative maxX is read as no gold pixel found.
        EXPECT_GE(gold_box(frame.picture).maxX, 0) << "no lit entry under the cursor";
        // Each label's letters (its white pixels) span at least two fifths of
        // its line; a locked entry's dimmed label has none and is not counted.
        int32_t labels = 0;
        for (const DrawnText& label : frame.texts) {
            if (label.node != "entry_text" || label.text.empty()) continue;
            // The first and last rows with a white pixel, -1 while none is found.
            int32_t first = -1, last = -1;
            for (int32_t y = std::max(label.top, 0); y < std::min(label.bottom, frame.picture.height); ++y)
                for (int32_t x = std::max(label.left, 0); x < std::min(label.right, frame.picture.width); ++x) {
                    const fna::Color& c = frame.picture.at(x, y);
                    if (c.R > 200 && c.G > 200 && c.B > 200) {
                        if (first < 0) first = y;
                        last = y;
                        // One white pixel is enough for a row, so the scan leaves this row and
                        // goes on with the next.
                        break;
                    }
                }
            if (first < 0) continue;
            ++labels;
            // Both end rows count, hence the + 1. A box 30 high asks for 30 * 2 / 5 = 12 rows:
            // white from row 105 to row 116 gives 12 and passes. Rows without white between the
            // two ends count as well.
            EXPECT_GE(last - first + 1, (label.bottom - label.top) * 2 / 5) << "\"" << label.text << "\" is too small to read";
        }
        // Twelve labels for four columns, 48 in total. The sum is checked, not each column, and it
        // also keeps the test from passing when every label was skipped.
        EXPECT_GE(labels, 12 * 4) << "the readable labels of every pad's column";
    });
}

TEST_F(SampleFrontDoorInTheWindow, HowToPlayOffersSelectAloneWhichTurnsThePageThenGoesBackWhileEscapeLeavesItBe)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        ASSERT_TRUE(to_entry(pad, "HOW_TO_PLAY"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::HowToPlayScreen>() != nullptr; },
                              "opened how to play"));
        rest(20);
        program::HowToPlayScreen& page = *top_screen<program::HowToPlayScreen>();
        Frame frame = draw_frame();
        EXPECT_TRUE(frame.shows(text_of("BTN_CONTINUE")));
        EXPECT_FALSE(frame.shows(text_of("BTN_BACK"))) << "no hint offers what does nothing here";
        // The keys are pushed by hand because nothing is expected to happen, so there is no
        // condition to wait for. Each is held for two ticks, then ten more give a reaction time to
        // show.
        for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
            push_key(SDL_KEYDOWN, key);
            rest(2);
            push_key(SDL_KEYUP, key);
            rest(10);
            // Compared by address: the very same screen must still be on top, not a newly opened
            // one of the same type.
            EXPECT_EQ(top_screen<program::HowToPlayScreen>(), &page);
            EXPECT_FALSE(page.advanced);
        }
        ASSERT_TRUE(key_until(SDLK_RETURN, [&] { return page.advanced; }, "turned to the advanced page"));
        rest(20);
        frame = draw_frame();
        EXPECT_TRUE(frame.shows(text_of("HOWTO_ADVANCED")));
        EXPECT_TRUE(frame.shows(text_of("BTN_BACK"))) << "select now goes back";
        // The page closes here, so the reference to it must not be used after this step.
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::MainMenuScreen>() != nullptr; }, "went back"));
    });
}

TEST_F(SampleFrontDoorInTheWindow, TheStorysSlotUnderTheCursorIsLit)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        rest(20);
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::StorySaveSlotScreen>() != nullptr; },
                              "opened the story's slots"));
        rest(20);
        const Frame frame = draw_frame();
        const Box lit = gold_box(frame.picture);
        ASSERT_GE(lit.maxX, 0) << "no slot is lit";
        // This takes the first slot text in drawing order, so the test relies on the cursor
        // standing on that slot when the screen opens.
        const auto slot = std::find_if(frame.texts.begin(), frame.texts.end(), [](const DrawnText& t) { return t.node == "slot_text"; });
        ASSERT_NE(slot, frame.texts.end());
        EXPECT_LE(lit.minX, slot->left);
        EXPECT_LE(lit.minY, slot->top);
        // maxY is the last gold row itself while bottom is one past the text, hence the + 1: a
        // text ending at 200 is covered by gold down to row 199.
        EXPECT_GE(lit.maxY + 1, slot->bottom) << "the lit plate is the slot's row";
    });
}

TEST_F(SampleFrontDoorInTheWindow, TheJoinListsFiltersReadInBothLanguagesInsideTheWindow)
{
    ScopedEnvironment environment;
    go_online(environment, folder.path());
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(to_main_menu(pad));
        // The entry called JOIN is the one whose submenu value is quit_online_session.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return main_menu_on(Submenu::quit_online_session); },
                              "moved to JOIN"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::LobbyJoinScreen>() != nullptr; },
                              "opened the lobby list"));
        rest(30);
        const Rect_s& rect = graphics::currentRenderRect;
        const String language = program::config->currentLanguage;
        for (const char* code : {"en", "fr"}) {
            SCOPED_TRACE(code);
            program::config->currentLanguage = String(code);
            rest(2);  // the values are written into the tree at its update
            const Frame frame = draw_frame();
            EXPECT_TRUE(frame.shows(text_of("GAMEMODEFILTERENUM_ALL")));
            EXPECT_TRUE(frame.shows(text_of("DIFFICULTYFILTERENUM_ALL")));
            for (const DrawnText& text : frame.texts) {
                EXPECT_FALSE(!text.text.empty() && text.text[0] == '*') << "missing text " << text.text;
                // rect.x + rect.width is already one past the last column; one more pixel is
                // tolerated.
                EXPECT_LE(text.right, rect.x + rect.width + 1) << "\"" << text.text << "\" runs off the right edge";
            }
        }
        // The loop uses EXPECT alone, since a failed ASSERT would return from the lambda and skip
        // this restoring line.
        program::config->currentLanguage = language;
    });
}

TEST_F(SampleFrontDoorInTheWindow, TheHighScoresShowThisMachinesBestWithItsPointsAndNoPlace)
{
    play([&](VirtualPad& pad) {
        using Campaign = GameMode::ChallengeOrCampaign;
        bool created = false;
        // The score is stored before the menus are walked, so the high scores have a best to show.
        // Its identifier must be that of the board the screen opens on, and 1234 is the value
        // looked for in the frame below.
        program::saveGame->get_or_create_stage_results(Campaign::get_leaderboard_id(Campaign::ModeEnum::challenge, 1, 0, 0))
            ->get_or_create_results(String("2p"), created)
            ->score = 1234;
        ASSERT_TRUE(to_main_menu(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return main_menu_on(Submenu::challenges); },
                              "moved to CHALLENGES"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_X, [] { return top_screen<program::LeaderboardScreen>() != nullptr; },
                              "opened the high scores"));
        rest(30);
        const Frame frame = draw_frame();
        EXPECT_TRUE(frame.shows(std::string(main_::get_string(String("LB_SCORE"), 1234).view_or_empty())))
            << "the best's points";
        for (const DrawnText& text : frame.texts) {
            EXPECT_FALSE(!text.text.empty() && text.text[0] == '*') << "missing text " << text.text;
            // Builds the text that a place of 0 would give: a pattern "#{0}" would become "#0".
            // The pattern must contain "{0}", since find would otherwise return npos and replace
            // would throw.
            EXPECT_NE(text.text, text_of("LB_POSITION").replace(text_of("LB_POSITION").find("{0}"), 3, "0"))
                << "a place on the online board this best does not have";
        }
    });
}

TEST_F(SampleFrontDoorInTheWindow, TheLobbyCreationPopUpIsTitledByItself)
{
    ScopedEnvironment environment;
    go_online(environment, folder.path());
    play([&](VirtualPad& pad) {
        // Title, STORY, the first slot, its difficulty: character selection, where X opens the lobby's pop-up.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_X, [] { return top_screen<program::LobbyCreateScreen>() != nullptr; },
                              "opened the lobby pop-up"));
        rest(20);
        const Frame frame = draw_frame();
        EXPECT_TRUE(frame.shows(text_of("LOBBY_CREATE_GAME")));
        // The join list's filter title must not appear on this pop-up, which has a title of its
        // own.
        EXPECT_FALSE(frame.shows(text_of("LOBBY_FILTERS"))) << "the creation is no filter";
    });
}
