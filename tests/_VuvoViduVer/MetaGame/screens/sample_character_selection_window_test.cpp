// Character selection of the sample game in a real window under Xvfb, read
// back from the window: every fighter of the configuration in its cell with
// its portrait and its name, each joined player's cursor on its fighter in
// its own colour, the way to join in every free slot, the look arrows and the
// prompt to start once everyone is ready with their buttons' pictures as tall
// as their texts; in English and in French, with the keyboard and with a pad,
// the start strip's text inside the strip with bare ends, its button a light
// key cap with a dark name or the pad's green A with its letter, and every
// button picture clear of the words beside it; and a battle set up with the
// keyboard alone, which cannot start with its one player, says so until a
// pad joins, then starts.

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_services.h"
#include "_VuvoViduVer/MetaGame/screens/main_menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/versus_config_screen.h"
#include "gameplay/game.h"
#include "gui/gui_text_instance.h"
#include "persistence/asset_cache.h"
#include "platform/main_text.h"
#include "platform/online/player_slots.h"
#include "schema/character_data.h"
#include "schema/configuration.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/text_pictures.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

struct Text {
    std::string text;
    int32_t left, top, right, bottom;  // the text's box in the window
    std::vector<text_pictures::Square> pictures;  // where it drew its button pictures
};

struct Frame {
    Picture picture;
    std::vector<Text> texts;

    const Text* find(const std::string& text) const
    {
        const auto found = std::find_if(texts.begin(), texts.end(), [&](const Text& t) { return t.text == text; });
        return found == texts.end() ? nullptr : &*found;
    }
    bool shows(const std::string& text) const { return find(text) != nullptr; }
    // The pixels of `box` that are exactly `colour`.
    int32_t count(int32_t left, int32_t top, int32_t right, int32_t bottom, Color_s colour) const
    {
        int32_t n = 0;
        for (int32_t y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
            for (int32_t x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
                const fna::Color& c = picture.at(x, y);
                n += c.R == colour.r && c.G == colour.g && c.B == colour.b;
            }
        return n;
    }
    int32_t colours(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        std::set<uint32_t> seen;
        for (int32_t y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
            for (int32_t x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
                const fna::Color& c = picture.at(x, y);
                seen.insert(static_cast<uint32_t>(c.R) << 16 | static_cast<uint32_t>(c.G) << 8 | c.B);
            }
        return static_cast<int32_t>(seen.size());
    }
};

// One frame drawn and read back, with every text it drew.
Frame shown()
{
    Frame frame;
    GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& t) {
        const auto left = static_cast<int32_t>(t.topLeft.x);
        const auto top = static_cast<int32_t>(t.topLeft.y);
        frame.texts.push_back({std::string(t.text), left, top, left + t.box.x, top + t.box.y, text_pictures::placed(t)});
    };
    frame.picture = draw_and_read();
    GuiTextInstance::drawnTextListener = nullptr;
    return frame;
}

// No text of the frame is the missing-text marker.
testing::AssertionResult no_missing_text(const Frame& frame)
{
    for (const Text& t : frame.texts)
        if (!t.text.empty() && t.text[0] == '*') return testing::AssertionFailure() << "drawn: " << t.text;
    return testing::AssertionSuccess();
}

std::string text_of(const char* key) { return main_::get_string(String(key)).str(); }

// The fighters' names as the grid shows them, in the configuration's order.
std::vector<std::string> fighter_names()
{
    std::vector<std::string> names;
    const auto& playables = main_::get_MetaGameConfig()->playableCharacterArray;
    for (int32_t i = 0; i < playables.Length(); ++i) {
        const auto data = asset_cache::try_get_asset_in_cache<CharacterData>(playables[i]->characterRef.Path());
        names.push_back(data ? main_::get_string(data->displayName).str() : std::string("(no character)"));
    }
    return names;
}

Color_s player_colour(int32_t playerId) { return main_::get_GraphicsConfig()->gamepadColorByPlayerId[playerId]; }

// The name of the fighter under `cell` in the grid: the topmost text of that name.
const Text* cell_name(const Frame& frame, const std::string& name)
{
    const Text* best = nullptr;
    for (const Text& t : frame.texts)
        if (t.text == name && (!best || t.top < best->top)) best = &t;
    return best;
}

// Player `playerId`'s cursor rests on the cell named `name`: its tag ("P1"...)
// lies over that cell, on a plate of the player's colour.
testing::AssertionResult cursor_on(const Frame& frame, int32_t playerId, const std::string& name)
{
    const Text* cell = cell_name(frame, name);
    if (!cell) return testing::AssertionFailure() << "no cell " << name;
    const std::string label = text_of(("P" + std::to_string(playerId + 1)).c_str());
    const int32_t width = cell->right - cell->left;
    for (const Text& t : frame.texts) {
        if (t.text != label || t.left < cell->left - width / 4 || t.right > cell->right + width / 4 || t.top >= cell->top ||
            t.top < cell->top - 6 * (cell->bottom - cell->top))
            continue;
        const int32_t area = (t.right - t.left) * (t.bottom - t.top);
        const int32_t lit = frame.count(t.left, t.top, t.right, t.bottom, player_colour(playerId));
        if (lit * 3 >= area) return testing::AssertionSuccess();
        return testing::AssertionFailure() << label << " over " << name << " is not in its colour (" << lit << " of " << area
                                           << " pixels)";
    }
    return testing::AssertionFailure() << "no " << label << " over " << name;
}

// Every fighter's cell shows its name and, above it, its portrait: a picture
// of many colours, not a plain square.
void expect_every_fighter_in_the_grid(const Frame& frame)
{
    for (const std::string& name : fighter_names()) {
        SCOPED_TRACE(name);
        const Text* cell = cell_name(frame, name);
        ASSERT_NE(cell, nullptr) << "the fighter's name is drawn";
        const int32_t height = cell->bottom - cell->top;
        EXPECT_GE(frame.colours(cell->left, cell->top - 3 * height, cell->right, cell->top - height / 2), 12)
            << "a portrait above the name";
    }
}

// Every text of the frame showing `text` draws its button pictures as tall
// as its line; at least one such text is drawn.
void expect_button_pictures_fill_their_lines(const Frame& frame, const std::string& text)
{
    SCOPED_TRACE(text);
    int32_t drawn = 0;
    for (const Text& t : frame.texts) {
        if (t.text != text) continue;
        ++drawn;
        ASSERT_EQ(t.pictures.size(), 1u) << "its marker's picture is placed";
        EXPECT_TRUE(text_pictures::fills_its_line(frame.picture, t.pictures[0], t.bottom - t.top));
    }
    EXPECT_GT(drawn, 0);
}

// The bottom hint showing `text` has its button's picture on its left: a
// square as tall as its line of many colours (the button's face or a key
// cap), not the bar's plain background.
void expect_button_picture_left_of(const Frame& frame, const std::string& text)
{
    SCOPED_TRACE(text);
    const Text* hint = frame.find(text);
    ASSERT_NE(hint, nullptr);
    const int32_t line = hint->bottom - hint->top;
    EXPECT_GE(frame.colours(hint->left - line - line / 4, hint->top, hint->left, hint->bottom), 8);
}

// The program ticks `ticks` times with nothing pressed.
void rest(int32_t ticks) { EXPECT_FALSE(play_until([] { return false; }, [](int32_t) {}, ticks, "rested")); }

// `check` on the frame shown in English, then in French.
void in_both_languages(const std::function<void(const Frame&)>& check)
{
    const String language = program::config->currentLanguage;
    for (const char* code : {"en", "fr"}) {
        SCOPED_TRACE(code);
        program::config->currentLanguage = String(code);
        rest(2);  // the values are written into the tree at its update
        check(shown());
    }
    program::config->currentLanguage = language;
}

bool near(const fna::Color& c, Color_s colour, int32_t within)
{
    return std::abs(c.R - colour.r) + std::abs(c.G - colour.g) + std::abs(c.B - colour.b) <= within;
}

// The pixels of `square`, its outermost one left out, that `is` holds for.
int32_t count_in(const Frame& frame, const text_pictures::Square& square, const std::function<bool(const fna::Color&)>& is)
{
    int32_t n = 0;
    for (int32_t y = std::max(square.top + 1, 0); y < std::min(square.bottom - 1, frame.picture.height); ++y)
        for (int32_t x = std::max(square.left + 1, 0); x < std::min(square.right - 1, frame.picture.width); ++x)
            n += is(frame.picture.at(x, y));
    return n;
}
int32_t inner_area(const text_pictures::Square& square) { return (square.right - square.left - 2) * (square.bottom - square.top - 2); }

enum class StartButton { keyCap, padA };

// The strip telling to start: its text, words and button picture, lie inside
// the gold strip with a bare margin at each end; the picture stands apart
// from the words on both sides and reads: a light key cap with a dark name
// on it, or the pad's A as a green disc with its light letter.
void expect_the_start_strip_reads(const Frame& frame, StartButton button)
{
    const Text* prompt = frame.find(text_of("CHARSEL_START_GAME"));
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->pictures.size(), 1u);
    const Color_s gold(255, 200, 40, 255);
    int32_t stripLeft = frame.picture.width, stripRight = -1, inkLeft = frame.picture.width, inkRight = -1;
    for (int32_t y = std::max(prompt->top, 0); y < std::min(prompt->bottom, frame.picture.height); ++y)
        for (int32_t x = 0; x < frame.picture.width; ++x)
            if (near(frame.picture.at(x, y), gold, 12)) {
                stripLeft = std::min(stripLeft, x);
                stripRight = std::max(stripRight, x);
            }
    ASSERT_GE(stripRight, 0) << "no gold strip behind the text";
    for (int32_t y = std::max(prompt->top, 0); y < std::min(prompt->bottom, frame.picture.height); ++y)
        for (int32_t x = stripLeft; x <= stripRight; ++x)
            if (!near(frame.picture.at(x, y), gold, 48)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    EXPECT_GE(prompt->left, stripLeft) << "the text's box starts inside the strip";
    EXPECT_LE(prompt->right, stripRight + 1) << "the text's box ends inside the strip";
    EXPECT_GE(inkLeft - stripLeft, 4) << "bare strip before the text";
    EXPECT_GE(stripRight - inkRight, 4) << "bare strip after the text";

    const text_pictures::Square& square = prompt->pictures[0];
    EXPECT_TRUE(text_pictures::stands_apart(frame.picture, square, prompt->left, prompt->right, 3));
    const int32_t area = inner_area(square);
    const int32_t light = count_in(frame, square, [](const fna::Color& c) { return std::min({c.R, c.G, c.B}) >= 180; });
    if (button == StartButton::keyCap) {
        const int32_t dark = count_in(frame, square, [](const fna::Color& c) { return std::max({c.R, c.G, c.B}) <= 90; });
        EXPECT_GE(3 * light, area) << "a light cap (" << light << " of " << area << " pixels)";
        EXPECT_GE(dark, 8) << "a dark name on it";
    } else {
        const int32_t green =
            count_in(frame, square, [](const fna::Color& c) { return c.G >= 120 && c.G >= c.R + 50 && c.G >= c.B + 50; });
        const int32_t black = count_in(frame, square, [](const fna::Color& c) { return std::max({c.R, c.G, c.B}) <= 40; });
        EXPECT_GE(4 * green, area) << "a green disc (" << green << " of " << area << " pixels)";
        EXPECT_LE(10 * black, area) << "not a black one";
        EXPECT_GE(light, 4) << "with its letter";
    }
}

// Each look arrow's button picture keeps clear of its word.
void expect_the_look_arrows_stand_apart(const Frame& frame)
{
    for (const char* key : {"CHARSEL_LOOK_PREV", "CHARSEL_LOOK_NEXT"}) {
        SCOPED_TRACE(key);
        const Text* look = frame.find(text_of(key));
        ASSERT_NE(look, nullptr);
        ASSERT_EQ(look->pictures.size(), 1u);
        EXPECT_TRUE(text_pictures::stands_apart(frame.picture, look->pictures[0], look->left, look->right, 3));
    }
}

}  // namespace

using SampleCharacterSelectionInTheWindow = SampleWindowTest;

TEST_F(SampleCharacterSelectionInTheWindow, WithTheKeyboardTheLookKeysAndTheStartStripReadInBothLanguages)
{
    play([](VirtualPad&) {
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        rest(20);
        in_both_languages(expect_the_look_arrows_stand_apart);
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return program::global_state().playerArray[0].IsPlaying(); }, "chose a fighter"));
        rest(20);
        in_both_languages([](const Frame& frame) { expect_the_start_strip_reads(frame, StartButton::keyCap); });
    });
}

TEST_F(SampleCharacterSelectionInTheWindow, WithAPadTheLookButtonsAndTheStartStripReadInBothLanguages)
{
    play([](VirtualPad& pad) {
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        rest(20);
        in_both_languages(expect_the_look_arrows_stand_apart);
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::global_state().playerArray[0].IsPlaying(); },
                              "chose a fighter"));
        rest(20);
        in_both_languages([](const Frame& frame) { expect_the_start_strip_reads(frame, StartButton::padA); });
    });
}

TEST_F(SampleCharacterSelectionInTheWindow, ShowsEveryFighterEachPlayersCursorAndThePrompts)
{
    play_two([](VirtualPad& first, VirtualPad& second) {
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_A,
                              [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        ASSERT_TRUE(tap_until(second, SDL_CONTROLLER_BUTTON_A, [] { return online::get_assigned_player_count() == 2; },
                              "let the second pad join"));
        ASSERT_FALSE(play_until([] { return false; }, [](int32_t) {}, 20, "rested"));

        const std::vector<std::string> names = fighter_names();
        ASSERT_GE(names.size(), 2u);
        const Frame browsing = shown();
        EXPECT_TRUE(no_missing_text(browsing));
        expect_every_fighter_in_the_grid(browsing);
        // Each cursor on its own fighter: the first player's on the first, the second one's on the next free one.
        EXPECT_TRUE(cursor_on(browsing, 0, names[0]));
        EXPECT_TRUE(cursor_on(browsing, 1, names[1]));
        EXPECT_FALSE(cursor_on(browsing, 1, names[0]));
        // The two free slots tell how to join; the buttons say what they do; no start yet.
        for (int32_t player : {3, 4}) EXPECT_TRUE(browsing.shows(main_::get_string(String("CHARSEL_JOIN_GAME"), player).str())) << player;
        EXPECT_FALSE(browsing.shows(text_of("CHARSEL_JOIN_GAME")));
        expect_button_picture_left_of(browsing, text_of("BTN_SELECT"));
        expect_button_picture_left_of(browsing, text_of("BTN_BACK"));
        EXPECT_FALSE(browsing.shows(text_of("CHARSEL_START_GAME")));
        // Each joined player's look arrows show the shoulder buttons that change the look.
        expect_button_pictures_fill_their_lines(browsing, text_of("CHARSEL_LOOK_PREV"));
        expect_button_pictures_fill_their_lines(browsing, text_of("CHARSEL_LOOK_NEXT"));

        // Both choose: each panel says ready, and the prompt to start shows.
        ASSERT_TRUE(tap_until(first, SDL_CONTROLLER_BUTTON_A, [] { return program::global_state().playerArray[0].IsPlaying(); },
                              "let the first player choose"));
        ASSERT_TRUE(tap_until(second, SDL_CONTROLLER_BUTTON_A, [] { return program::global_state().playerArray[1].IsPlaying(); },
                              "let the second player choose"));
        const Frame ready = shown();
        EXPECT_TRUE(no_missing_text(ready));
        EXPECT_TRUE(ready.shows(text_of("CHARSEL_START_GAME")));
        expect_button_pictures_fill_their_lines(ready, text_of("CHARSEL_START_GAME"));
        EXPECT_EQ(std::count_if(ready.texts.begin(), ready.texts.end(), [](const Text& t) { return t.text == text_of("PLAYER_READY"); }),
                  2);
        EXPECT_FALSE(ready.shows(text_of("CHARSEL_BATTLE_NEEDS_TWO"))) << "a story is no battle";

    });
}

// The pad the fixture attaches is left alone until the second player takes it.
TEST_F(SampleCharacterSelectionInTheWindow, ABattleWithTheKeyboardAloneAsksForASecondPlayerAndStartsOnceOneJoins)
{
    play([](VirtualPad& pad) {
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::MainMenuScreen>() != nullptr; }, "reached the main menu"));
        ASSERT_TRUE(key_until(SDLK_DOWN, [] { return main_menu_on(program::MenuScreen::SubmenuEnum::battle); }, "moved to BATTLE"));
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::VersusConfigScreen>() != nullptr; }, "opened the arenas"));
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return top_screen<program::CharacterSelectionScreen>() != nullptr; },
                              "reached character selection"));
        // The keyboard's player's look arrows show the keys that change the look, as key caps.
        const Frame browsing = shown();
        expect_button_pictures_fill_their_lines(browsing, text_of("CHARSEL_LOOK_PREV"));
        expect_button_pictures_fill_their_lines(browsing, text_of("CHARSEL_LOOK_NEXT"));

        // The one player chooses and presses on: the battle does not start, and the screen says what it needs.
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return program::global_state().playerArray[0].IsPlaying(); }, "chose a fighter"));
        EXPECT_FALSE(key_until(SDLK_RETURN, [] { return program::shell().in_gameplay(); }, "started alone"));
        const Frame alone = shown();
        EXPECT_TRUE(no_missing_text(alone));
        EXPECT_TRUE(alone.shows(text_of("CHARSEL_BATTLE_NEEDS_TWO")));
        EXPECT_TRUE(alone.shows(main_::get_string(String("CHARSEL_JOIN_GAME"), 2).str()));
        EXPECT_FALSE(alone.shows(text_of("CHARSEL_START_GAME")));

        // A pad joins and chooses: the notice goes, the prompt to start shows, and the keyboard starts the battle.
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::global_state().playerArray[1].IsPlaying(); },
                              "let a pad join and choose"));
        const Frame two = shown();
        EXPECT_TRUE(no_missing_text(two));
        EXPECT_FALSE(two.shows(text_of("CHARSEL_BATTLE_NEEDS_TWO")));
        EXPECT_TRUE(two.shows(text_of("CHARSEL_START_GAME")));
        ASSERT_TRUE(key_until(SDLK_RETURN, [] { return program::shell().in_gameplay() && game::get_character_by_player_id(1); },
                              "started the battle"));

    });
}
