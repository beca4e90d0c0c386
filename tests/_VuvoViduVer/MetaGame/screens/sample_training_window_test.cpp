// The sample game's training in a real window under Xvfb with a pad SDL
// makes up: the training list offers the sample's lesson beside free
// training, with its hint; the lesson starts at once with its own level,
// its HUD shows what the lesson waits on, and a punch, then a jump kick
// landed on the dummy move it on until it is cleared; free training's pause
// menu has its spawners, a spawner's choice lists the enemies the sample
// lets free training spawn (and those a recorded survival run killed, one
// column that down walks entry by entry), and B, Escape or Backspace close
// that choice.
// Every text named here is drawn in ink the window shows.

#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"
#include "_VuvoViduVer/MetaGame/modes/game_mode_training.h"
#include "_VuvoViduVer/MetaGame/screens/enemy_select_popup.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/screens/pause_menu_screen.h"
#include "_VuvoViduVer/MetaGame/screens/training_select_screen.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gui/gui_text_instance.h"
#include "schema/level_data.h"
#include "schema/save_game.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;
using Training = GameMode::Training;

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
    std::string drawn;
    for (const auto& [text, count] : ink) drawn += " \"" + text + "\"";
    for (const std::string& text : texts) {
        const auto found = ink.find(text);
        EXPECT_NE(found, ink.end()) << where << ": \"" << text << "\" is not drawn; drawn:" << drawn;
        if (found != ink.end()) {
            EXPECT_GT(found->second, 20) << where << ": \"" << text << "\" shows no ink";
        }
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

// From the main menu into free training, paused with the cursor on the spawner `key`.
testing::AssertionResult pause_free_training_on(VirtualPad& pad, const char* key)
{
    if (testing::AssertionResult opened = open_the_training(pad); !opened) return opened;
    if (testing::AssertionResult started =
            tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::shell().in_gameplay(); }, "started free training");
        !started)
        return started;
    if (testing::AssertionResult paused =
            tap_until(pad, SDL_CONTROLLER_BUTTON_START,
                      [] { return dynamic_cast<const program::PauseMenuScreen*>(top_menu()) != nullptr; }, "paused");
        !paused)
        return paused;
    return tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [key] { return cursor_on(key); }, "moved to the spawner");
}

// Runs the program `ticks` ticks with the pads as they are.
void wait_ticks(int32_t ticks)
{
    int32_t passed = 0;
    EXPECT_TRUE(play_until([&] { return passed >= ticks; }, [&](int32_t) { ++passed; }, ticks + 1, "waited"));
}

bool is_dummy(const Character& character)
{
    return character.playerId == -1;
}

// The keyframe the lesson's one timeline has reached: 0 the punch, 1 the
// jump kick, 2 the lesson cleared; -1 outside a game.
int32_t lesson_step()
{
    const auto level = game::state && program::shell().in_gameplay() ? game::get_LevelState() : nullptr;
    const auto data = level ? game::LevelData() : nullptr;
    if (!data || data->_timelineArray.is_null() || data->_timelineArray.Length() == 0 ||
        level->timelineInstanceArray.Length() == 0)
        return -1;
    // The timeline counts game frames, its keyframes `frameDuration` apart.
    return level->timelineInstanceArray[0].time / std::max(data->_timelineArray[0]->frameDuration, 1);
}

// Player 0's fighter stands beside the dummy, on its depth line.
bool beside_the_dummy()
{
    const auto me = game::state ? game::get_character_by_player_id(0) : nullptr;
    if (!me) return false;
    for (const std::shared_ptr<Character>& other : game::Characters())
        if (is_dummy(*other) && math::abs(other->X() - me->X()) <= Fix::from_float(1.7f) &&
            math::abs(other->Z() - me->Z()) <= Fix::from_float(0.3f))
            return true;
    return false;
}

// An objective's row: its button prompts (one insertable each), then the move's name.
std::string objective_row(int32_t buttons, const char* move)
{
    std::string row;
    for (int32_t i = 0; i < buttons; ++i) row += "[" + std::to_string(i) + "]";
    return row + " " + text_of(move);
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
        ASSERT_TRUE(pause_free_training_on(pad, "TRN_SPAWNER_A"));
        // The spawner shows the enemy it spawns by name.
        expect_shown({text_of("TRN_SPAWNER_A"), text_of("ENEMY_LOOKOUT")}, "the pause menu");
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return dynamic_cast<const program::EnemySelectPopup*>(top_menu()) != nullptr; },
                              "opened the spawner's choice"));
        EXPECT_EQ(top_menu()->entry_count(), 1);
        expect_shown({text_of("ENEMY_LOOKOUT")}, "the spawner's choice");

        // B closes the choice back to the pause menu, as Escape and Backspace do.
        const auto paused = [] { return dynamic_cast<const program::PauseMenuScreen*>(top_menu()) != nullptr; };
        const auto choosing = [] { return dynamic_cast<const program::EnemySelectPopup*>(top_menu()) != nullptr; };
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_B, paused, "closed the choice with B"));
        for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, choosing, "opened the spawner's choice again"));
            ASSERT_TRUE(key_until(key, paused, "closed the choice with a key")) << SDL_GetKeyName(key);
        }
        EXPECT_TRUE(program::shell().in_gameplay());
    });
}

TEST_F(SampleTrainingInTheWindow, EnemiesASurvivalRunKilledJoinTheSpawnersChoiceWhichDownWalksOneByOne)
{
    play([&](VirtualPad& pad) {
        // A recorded run that killed the survival thugs.
        auto run = std::make_shared<SurvivalResult>();
        run->killCountArray = {SurvivalResultKillCount_s{{0, 0}, 3}, SurvivalResultKillCount_s{{0, 1}, 2}};
        program::saveGame->survivalResultArray = {run};
        ASSERT_TRUE(pause_free_training_on(pad, "TRN_SPAWNER_B"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return dynamic_cast<const program::EnemySelectPopup*>(top_menu()) != nullptr; },
                              "opened the spawner's choice"));
        const program::MenuScreen& choice = *top_menu();
        const int32_t count = choice.entry_count();
        ASSERT_GE(count, 2) << "the lookout and a thug";
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) names.emplace_back(choice.entry_at(i)->text.view_or_empty());
        expect_shown(names, "the spawner's choice");
        // Each press of down goes one entry down the column, and round to the top.
        for (int32_t i = 1; i <= count; ++i) {
            ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                  [&] { return choice.get_selected_menu_entry_id(0) == i % count; }, "moved down"));
        }
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return choice.get_selected_menu_entry_id(0) == 1; },
                              "moved onto the second enemy"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A,
                              [] { return dynamic_cast<const program::PauseMenuScreen*>(top_menu()) != nullptr; },
                              "chose it"));
        EXPECT_EQ(training()->get_spawnable_id(1), 1);
    });
}

TEST_F(SampleTrainingInTheWindow, TheLessonsObjectivesShowAndMoveOnAsThePlayerLandsAPunchThenAJumpKick)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(open_the_training(pad));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { return cursor_on("LESSON_BASICS"); },
                              "moved to the lesson"));
        ASSERT_TRUE(tap_until(pad, SDL_CONTROLLER_BUTTON_A, [] { return program::shell().in_gameplay(); },
                              "started the lesson"));
        wait_ticks(90);  // the stage fades in
        ASSERT_EQ(lesson_step(), 0);
        expect_shown({text_of("TRAINING_LESSON_PUNCH"), objective_row(1, "TRN_HIT")}, "the lesson's first objective");

        Fight fight;
        ASSERT_TRUE(play_until([] { return lesson_step() >= 1; }, fight_through(pad, fight, 0, is_dummy), 900,
                               "landed a punch on the dummy"));
        wait_ticks(10);
        ASSERT_EQ(lesson_step(), 1);
        expect_shown({text_of("TRAINING_LESSON_JUMP_KICK"), objective_row(2, "TRN_JUMPKICK")},
                     "the lesson's second objective");

        // Beside the dummy: a jump, then the attack button in the air.
        const auto walk = fight_through(pad, fight, 0, is_dummy);
        const auto jump_kick = [&](int32_t tick) {
            walk(tick);
            if (!beside_the_dummy()) return;
            pad.set_button(SDL_CONTROLLER_BUTTON_A, tick % 40 < 2);
            pad.set_button(SDL_CONTROLLER_BUTTON_X, tick % 40 >= 10 && tick % 40 < 12);
        };
        ASSERT_TRUE(play_until([] { return training() && training()->isLessonOver; }, jump_kick, 1200,
                               "landed a jump kick on the dummy"));
        wait_ticks(30);
        expect_shown({text_of("TRN_LESSON_CLEARED")}, "the lesson cleared");
    });
}
