// Story stage 1 of the sample game in a real window under Xvfb, with a pad
// SDL makes up: the OpenGL backend sends the HUD's sprites, texts and skew
// fills as a few held draws, and the picture stays what sending each draw
// by itself with its own program gives. At fixed frames of a scripted walk
// into the first fight, each frame drawn both ways differs by at most one
// level in any channel, and the held frame makes fewer draws.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "framework/framework_gl_backend.h"
#include "framework/graphics_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

namespace {

using namespace program_window;
using namespace window_play;

// The frame drawn without letting time pass, the draws held or not, and
// the draws it made.
std::pair<Picture, int64_t> still_picture(fna::GlBackend& backend, bool held)
{
    backend.holdsDraws = held;
    const int64_t before = backend.counters().draws;
    program::draw(0.0f);
    Picture picture = read_back_buffer();
    backend.holdsDraws = true;
    return {std::move(picture), backend.counters().draws - before};
}

void expect_same_look(fna::GlBackend& backend, const char* when)
{
    SCOPED_TRACE(when);
    const auto [held, heldDraws] = still_picture(backend, true);
    const auto [alone, aloneDraws] = still_picture(backend, false);
    ASSERT_EQ(held.pixels.size(), alone.pixels.size());
    const Difference difference = largest_difference(held, alone);
    EXPECT_LE(difference.most, 1) << "at " << difference.x << ", " << difference.y;
    std::cout << when << ": " << heldDraws << " draws held, " << aloneDraws << " each by itself\n";
    // One player's panel (its bars, fills, texts and portrait) goes out in
    // a few draws, not one for each.
    EXPECT_LE(heldDraws + 3, aloneDraws);
}

struct SampleStageHudDrawsInTheWindow : SampleWindowTest {
    SampleStageHudDrawsInTheWindow() : SampleWindowTest(640, 360, Fonts::needed) {}
};

}  // namespace

TEST_F(SampleStageHudDrawsInTheWindow, HeldDrawsKeepTheLookOfStageOnesHud)
{
    play([&](VirtualPad& pad) {
        auto* backend = dynamic_cast<fna::GlBackend*>(&graphics::get_Device().backend());
        ASSERT_NE(backend, nullptr) << "the window draws with another backend";
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 200; },
                               [&](int32_t) { pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 2000, "walked on"));
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        expect_same_look(*backend, "walked on");
        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); });
        ASSERT_TRUE(play_until([&] { return !fight.foesSeen.empty() && game::state->framesElapsed >= 600; }, fighter, 3000,
                               "met the first enemies"));
        expect_same_look(*backend, "in the first fight");
    });
}
