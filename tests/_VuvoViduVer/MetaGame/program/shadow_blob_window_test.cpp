// A fighter's ground shadow in the sample game's real window under Xvfb,
// with a pad SDL makes up: in story stage 1 the blob around the player's
// feet is a dark ellipse faded over the road, the road lit at the corners
// of the blob's box, not a dark box. The blob is what changes in the
// picture when the blob setting is switched off, with the fighters' own
// sprites (and the shapes they cast) hidden.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "render/com_to_meta_game.h"
#include "render/game_drawer.h"
#include "schema/configuration.h"
#include "sprites/animated_sprite.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace program_window;
using namespace window_play;

// A frame drawn without letting time pass, so that the decor's animations
// stand still between pictures.
Picture still_picture()
{
    program::draw(0.0f);
    return read_back_buffer();
}

int32_t light(const fna::Color& c) { return c.R + c.G + c.B; }

// Pictures drawn one after another also differ where the decor moves on its
// own: a pixel counts as changed by the blob when `with` and `again` (both
// with blobs) agree there and `without` differs.
struct Blobs {
    const Picture& with;
    const Picture& without;
    const Picture& again;

    bool changed(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < with.width && y < with.height && with.at(x, y) == again.at(x, y) &&
               without.at(x, y) != with.at(x, y);
    }

    // The box of the changed pixels joined to (x, y), or an empty box when
    // (x, y) is unchanged.
    Box region_at(int32_t x, int32_t y) const
    {
        Box box;
        if (!changed(x, y)) return box;
        std::vector<bool> seen(with.pixels.size(), false);
        std::vector<std::pair<int32_t, int32_t>> open{{x, y}};
        seen[static_cast<size_t>(y * with.width + x)] = true;
        while (!open.empty()) {
            const auto [px, py] = open.back();
            open.pop_back();
            box.minX = std::min(box.minX, px);
            box.maxX = std::max(box.maxX, px);
            box.minY = std::min(box.minY, py);
            box.maxY = std::max(box.maxY, py);
            for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
                if (!changed(nx, ny) || seen[static_cast<size_t>(ny * with.width + nx)]) continue;
                seen[static_cast<size_t>(ny * with.width + nx)] = true;
                open.push_back({nx, ny});
            }
        }
        return box;
    }
};

}  // namespace

using ShadowBlobInTheWindow = SampleWindowTest;

TEST_F(ShadowBlobInTheWindow, TheBlobUnderAFighterIsADarkEllipseWithTheRoadLitAroundIt)
{
    play([&](VirtualPad& pad) {
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 120; }, [](int32_t) {}, 2000, "stood a while"));
        draw_and_read();  // the stage's fade-in, as a player sees it
        for (const std::shared_ptr<Character>& character : game::Characters())
            if (character->sprite) character->sprite->isVisible = false;

        Configuration::GfxConfig& gfx = *program::config->gfx;
        ASSERT_TRUE(gfx.shadowBlobEnabled);
        const Picture with = still_picture();
        gfx.shadowBlobEnabled = false;
        const Picture without = still_picture();
        gfx.shadowBlobEnabled = true;
        const Picture again = still_picture();

        const std::shared_ptr<Character> player = game::get_character_by_player_id(0);
        ASSERT_EQ(player->Y(), Fix()) << "the player stands on the ground";
        const Vec3 feet{static_cast<float>(player->X()), 0, static_cast<float>(player->Z())};
        const auto [feetX, feetY] = window_point(com_to_meta_game::ForFriends_MainGameDrawer(), feet);
        const Blobs blobs{with, without, again};
        const Box blob = blobs.region_at(feetX, feetY);
        ASSERT_GE(blob.maxX - blob.minX, 6) << "no shadow around the player's feet";
        ASSERT_GE(blob.maxY - blob.minY, 3) << "no shadow around the player's feet";

        for (const auto& [x, y] : {std::pair{blob.minX, blob.minY}, {blob.maxX, blob.minY}, {blob.minX, blob.maxY},
                                  {blob.maxX, blob.maxY}}) {
            SCOPED_TRACE("corner (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(light(with.at(x, y)), light(without.at(x, y))) << "the blob's box darkens the road";
        }
        const int32_t middleX = (blob.minX + blob.maxX) / 2;
        const int32_t middleY = (blob.minY + blob.maxY) / 2;
        const int32_t road = light(without.at(middleX, middleY));
        const int32_t shadow = light(with.at(middleX, middleY));
        EXPECT_LT(shadow, road) << "the blob's middle is no darker than the road";
        EXPECT_GT(shadow * 4, road) << "the blob's middle is black, not a shadow faded over the road";
    });
}
