// The sample game's stage summary as a player sees it after stage 1, in a
// real window under Xvfb with a pad SDL makes up: one player's panel stands
// in the middle of the screen with the fighter's name, every number of it
// lies inside the panel, and a number the summary has not revealed yet
// shows nothing (never its "-1") while the others count.

#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "gameplay/characters/character.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "schema/character_data.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;
using Summary = program::StageSummaryScreen;

// The box of the pixels of one colour in a band of rows.
Box box_of(const Picture& picture, fna::Color colour, int32_t top, int32_t bottom)
{
    Box box;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if (picture.at(x, y) == colour) {
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
    return box;
}

struct DrawnFigure {
    std::string text;
    Vec2 topLeft;
    IntVec2 box;
};

}  // namespace

struct SampleStageSummaryInTheWindow : SampleWindowTest {
    SampleStageSummaryInTheWindow() : SampleWindowTest(1280, 720, Fonts::needed) {}
};

TEST_F(SampleStageSummaryInTheWindow, OnePlayersPanelStandsInTheMiddleWithItsNameAndHoldsItsNumbersAsTheyCount)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        Fight fight;
        ASSERT_TRUE(play_until([] { return top_screen<Summary>() != nullptr; },
                               fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); }), 12000,
                               "won stage 1"));
        for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                                           SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                           SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
            pad.set_button(b, false);
        const Summary& summary = *top_screen<Summary>();
        ASSERT_EQ(summary.payload.playerResultList.Count(), 1);
        const std::shared_ptr<CharacterData> fighter = summary.payload.playerResultList[0]->character.get();
        ASSERT_NE(fighter, nullptr);
        const std::string name(main_::get_string(fighter->displayName).view_or_empty());

        // Left to count on its own, a look every few frames until every step is done.
        std::vector<DrawnFigure> drawn;
        GuiTextInstance::drawnTextListener = [&](const GuiTextInstance::DrawnText& text) {
            drawn.push_back({std::string(text.text), text.topLeft, text.box});
        };
        std::set<std::string> texts;
        int32_t looks = 0;
        const auto look = [&] {
            drawn.clear();
            draw_and_read();
            ++looks;
            for (const DrawnFigure& figure : drawn) {
                texts.insert(figure.text);
                EXPECT_NE(figure.text, "-1") << "at step " << static_cast<int32_t>(summary.currentStep);
            }
        };
        int32_t tick = 0;
        ASSERT_TRUE(play_until([&] { return summary.currentStep >= Summary::StepEnum::xpUp; },
                               [&](int32_t) { if (++tick % 7 == 0) look(); }, 3000, "counted the player's numbers"));
        EXPECT_GT(looks, 20);
        EXPECT_TRUE(texts.contains(name)) << "the fighter's name, " << name;

        // The panel: the plate's pixels, in the middle of the window; the
        // player's texts inside it (a text is fitted into its box).
        drawn.clear();
        const Picture shown = draw_and_read();
        GuiTextInstance::drawnTextListener = nullptr;
        const Box plate = box_of(shown, fna::Color(40, 48, 96, 255), shown.height * 420 / 1080, shown.height * 900 / 1080);
        ASSERT_GE(plate.maxX, 0) << "no player panel";
        EXPECT_NEAR((plate.minX + plate.maxX) / 2, shown.width / 2, 4) << "the one panel in the middle";
        int32_t inside = 0;
        for (const DrawnFigure& figure : drawn) {
            const float left = figure.topLeft.x, top = figure.topLeft.y;
            if (top < static_cast<float>(plate.minY) || top > static_cast<float>(plate.maxY)) continue;  // not the panel's row
            ++inside;
            EXPECT_GE(left, static_cast<float>(plate.minX) - 1) << figure.text;
            EXPECT_LE(left + static_cast<float>(figure.box.x), static_cast<float>(plate.maxX) + 1) << figure.text << " sticks out of the panel";
        }
        EXPECT_GE(inside, 6) << "the name and the labelled figures";
    });
}
