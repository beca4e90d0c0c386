// The sky over the sample game's stage 1, in a real window under Xvfb with a
// pad SDL makes up: while the player fights his way along the street, the
// band of sky above the skyline is the sky's even shading, row by row, and
// nothing huge and blurred crosses it.

#include "gameplay/characters/character.h"
#include "gameplay/game.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace program_window;
using namespace window_play;

// The largest spread of brightness along one row of the sky band: from a
// tenth to a fifth of the picture's height down (the stage's picture below
// its letterbox bar), right of the player's HUD panel.
int32_t sky_row_spread(const Picture& picture)
{
    int32_t worst = 0;
    for (int32_t y = picture.height / 10; y < picture.height / 5; ++y) {
        int32_t low = 1 << 30, high = -1;
        for (int32_t x = picture.width / 3; x < picture.width; ++x) {
            const fna::Color& c = picture.at(x, y);
            const int32_t brightness = c.R + c.G + c.B;
            low = std::min(low, brightness), high = std::max(high, brightness);
        }
        worst = std::max(worst, high - low);
    }
    return worst;
}

}  // namespace

using SampleSkyInTheWindow = SampleWindowTest;

TEST_F(SampleSkyInTheWindow, TheSkyAboveTheSkylineIsEvenAlongEveryRowAsThePlayerGoesDownTheStreet)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); });
        int32_t looks = 0, tick = 0, worst = 0;
        ASSERT_TRUE(play_until([&] { return looks == 12; }, [&](int32_t t) {
            fighter(t);
            if (++tick % 150 == 0) {
                // The fighters hidden: a launched one flies through the sky.
                List<std::shared_ptr<Character>> characters = game::Characters();
                for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = false;
                worst = std::max(worst, sky_row_spread(draw_and_read()));
                for (const std::shared_ptr<Character>& character : characters) character->sprite->isVisible = true;
                ++looks;
            }
        }, 3000, "looked at the sky a dozen times"));
        EXPECT_LE(worst, 24) << "a row of the sky is not of one shade";
    });
}
