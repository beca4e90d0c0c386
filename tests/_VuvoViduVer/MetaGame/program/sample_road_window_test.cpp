// The sample game's street as a player sees it, in a real window under Xvfb
// with a pad SDL makes up: in story stage 1, some way in, the feet of every
// fighter in view are on the road the decor draws (between the rows the
// street's sprites cover) and its head inside the window. Where each is
// drawn is what changes in the picture when it is hidden.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "gameplay/level_state.h"
#include "schema/decor/decor_instance.h"
#include "schema/decor/decor_object.h"
#include "sprites/animated_sprite.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/run_program.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

// Pictures drawn one after another also differ where the decor moves on its
// own: a pixel counts as changed by what was hidden for the middle picture
// when it differs there from the pictures before and after, which agree.
bool changed(const Picture& before, const Picture& hidden, const Picture& after, int32_t x, int32_t y)
{
    return before.at(x, y) == after.at(x, y) && hidden.at(x, y) != before.at(x, y);
}

Box difference(const Picture& a, const Picture& b, const Picture& c)
{
    Box box;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (changed(a, b, c, x, y)) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

// The tallest run of rows in which the pictures differ (gaps of a few rows
// bridged): a hidden fighter, apart from the HUD's panel that follows it.
Box tallest_difference(const Picture& a, const Picture& b, const Picture& c)
{
    Box best, run;
    int32_t gap = 0;
    for (int32_t y = 0; y <= a.height; ++y) {
        bool differs = false;
        for (int32_t x = 0; y < a.height && x < a.width && !differs; ++x) differs = changed(a, b, c, x, y);
        if (differs) {
            if (run.maxY < 0) run.minY = y;
            run.maxY = y;
            gap = 0;
        } else if (run.maxY >= 0 && ++gap > 3) {
            if (run.maxY - run.minY > best.maxY - best.minY) best = run;
            run = Box();
        }
    }
    return best;
}

// A frame drawn without letting time pass, so that the sprites' and the
// decor's animations stand still between pictures.
Picture still_picture()
{
    program::draw(0.0f);
    return read_back_buffer();
}

}  // namespace

using SampleRoadInTheWindow = SampleWindowTest;

TEST_F(SampleRoadInTheWindow, EveryFighterOfTheStageStandsOnTheRoadTheDecorDraws)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 200; },
                               [&](int32_t) { pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 2000, "walked on"));
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        draw_and_read();  // the stage's fade-in, as a player sees it
        // Where the street's sprites draw: what changes when they are hidden.
        DecorInstance* decor = game::get_DecorInstance();
        ASSERT_NE(decor, nullptr);
        DecorObjectInstance* street = nullptr;
        for (const auto& object : decor->objectArray)
            if (object && object->_data && object->_data->Name().str() == "street") street = object.get();
        ASSERT_NE(street, nullptr);
        const Picture before = still_picture();
        street->visibleOverride = utils::BoolOverrideEnum::forceFalse;
        const Picture withoutStreet = still_picture();
        street->visibleOverride = utils::BoolOverrideEnum::none;
        const Box road = difference(before, withoutStreet, still_picture());
        ASSERT_GE(road.maxY, 0) << "the street is not drawn";

        // Each fighter in view: what changes when it is hidden; its feet are its box's bottom.
        int32_t fighters = 0;
        for (const std::shared_ptr<Character>& character : game::Characters()) {
            if (!character->sprite || character->life <= Fix()) continue;
            const Picture shown = still_picture();
            character->sprite->isVisible = false;
            const Picture hidden = still_picture();
            character->sprite->isVisible = true;
            const Box body = tallest_difference(shown, hidden, still_picture());
            if (body.maxY < 0) continue;  // out of view
            ++fighters;
            SCOPED_TRACE("fighter " + std::to_string(character->uid) + " at depth " +
                         std::to_string(static_cast<float>(-character->Z())));
            EXPECT_GE(body.maxY, road.minY) << "its feet above the road, among the buildings";
            EXPECT_LE(body.maxY, road.maxY) << "its feet below the road";
            EXPECT_GT(body.minY, graphics::currentRenderRect.y) << "its head cut off by the window's top";
        }
        EXPECT_GE(fighters, 2) << "the player and the first enemies";

    });
}
