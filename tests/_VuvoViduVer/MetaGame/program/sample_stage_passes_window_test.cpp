// Story stage 1 of the sample game in a real window under Xvfb, with a pad
// SDL makes up: the view leaves out the passes whose result it knows
// without drawing them (the empty ambiance pass, the shadow multiplied
// where nothing was cast, the copy back after post-processing, the
// presentation's gamma of 1, the background's quads painted over by nearer
// opaque ones), and the picture stays what drawing every pass gives. At fixed
// frames of a scripted walk into the first fight, each frame drawn both ways
// differs by at most one level in any channel. Drawn once more on the
// recording device, the steady frame clears and draws what it saves: no
// ambiance clear, the fighters' shadow blobs in fewer draws, the shadow
// multiplied around the fighters only, fewer triangles into the main
// target, a presentation copied between the buffers without the gamma
// shader.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_state.h"
#include "render/com_to_meta_game.h"
#include "render/game_drawer.h"
#include "render/view_shaders.h"
#include "schema/configuration.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>

namespace {

using namespace program_window;
using namespace window_play;

// The frame drawn without letting time pass, every pass drawn or not.
Picture still_picture(GameDrawer& view, bool everyPass)
{
    view.drawEveryPass = everyPass;
    program::draw(0.0f);
    view.drawEveryPass = false;
    return read_back_buffer();
}

void expect_same_look(GameDrawer& view, const char* when)
{
    SCOPED_TRACE(when);
    const Picture leftOut = still_picture(view, false);
    const Picture everyPass = still_picture(view, true);
    ASSERT_EQ(leftOut.pixels.size(), everyPass.pixels.size());
    const Difference difference = largest_difference(leftOut, everyPass);
    EXPECT_LE(difference.most, 1) << "at " << difference.x << ", " << difference.y;
}

// What one frame did to each target, as the recording device saw it.
struct TargetUse {
    int32_t clears = 0;
    int32_t draws = 0;
};

struct FrameUse {
    TargetUse backBuffer, main, shadow, ambiance, other;
    // The last draw into the window, and the pixel effect it drew with; kept
    // by value, as the recorder's commands go with its next frame.
    bool presented = false;
    bool presentedByCopy = false;
    const fna::Effect* presentationEffect = nullptr;
    int32_t draws = 0;
    int32_t mainTriangles = 0;
    float shadowCompositePixels = 0;  // of the main target the shadow was multiplied onto
};

// The area a sprite batch draw covers, in the pixels of its target.
float covered_pixels(const fna::RecordingBackend& recorder, const fna::RecordedCommand& command)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const fna::VertexPositionColorTexture& v : recorder.vertices_of<fna::VertexPositionColorTexture>(command)) {
        x0 = std::min(x0, v.Position.X);
        y0 = std::min(y0, v.Position.Y);
        x1 = std::max(x1, v.Position.X);
        y1 = std::max(y1, v.Position.Y);
    }
    return x1 > x0 && y1 > y0 ? (x1 - x0) * (y1 - y0) : 0.0f;
}

FrameUse frame_use(const fna::RecordingBackend& recorder, const GameDrawer& view)
{
    FrameUse use;
    for (const fna::RecordedCommand& command : recorder.commands()) {
        const fna::RenderTarget2D* target = command.state.renderTarget;
        TargetUse& at = !target                                   ? use.backBuffer
                        : target == view.mainRenderTarget.get()   ? use.main
                        : target == view.shadowRenderTarget.get() ? use.shadow
                        : target == view.ambianceRenderTarget.get() ? use.ambiance
                                                                  : use.other;
        if (command.kind == fna::RecordedCommand::Kind::clear) {
            ++at.clears;
            continue;
        }
        ++at.draws;
        ++use.draws;
        if (target == view.mainRenderTarget.get()) use.mainTriangles += command.primitiveCount;
        if (!target) {
            use.presented = true;
            use.presentedByCopy = command.kind == fna::RecordedCommand::Kind::copy;
            use.presentationEffect = command.state.shader.pixelEffect;
        }
        if (target == view.mainRenderTarget.get() && command.state.textures[0] == view.shadowRenderTarget.get())
            use.shadowCompositePixels += covered_pixels(recorder, command);
    }
    return use;
}

// One frame drawn on the recording device, after a frame drawn the same
// way (which puts the passes' targets in place).
FrameUse recorded_frame(fna::RecordingBackend& recorder, GameDrawer& view, bool everyPass)
{
    view.drawEveryPass = everyPass;
    program::draw(0.0f);
    recorder.present();
    program::draw(0.0f);
    view.drawEveryPass = false;
    return frame_use(recorder, view);
}

std::string described(const FrameUse& use)
{
    const auto target = [](const char* name, const TargetUse& t) {
        return std::string(name) + " " + std::to_string(t.clears) + "/" + std::to_string(t.draws) + "  ";
    };
    return "clears/draws: " + target("window", use.backBuffer) + target("main", use.main) + target("shadow", use.shadow) +
           target("ambiance", use.ambiance) + target("other", use.other) + "draws " + std::to_string(use.draws) +
           ", " + std::to_string(use.mainTriangles) + " triangles into main, shadow multiplied over " + std::to_string(static_cast<int64_t>(use.shadowCompositePixels)) + " pixels";
}

}  // namespace

using SampleStagePassesInTheWindow = SampleWindowTest;

TEST_F(SampleStagePassesInTheWindow, LeavingOutKnownPassesKeepsTheLookOfStageOne)
{
    play([&](VirtualPad& pad) {
        GameDrawer& view = com_to_meta_game::ForFriends_MainGameDrawer();
        ASSERT_TRUE(play_until([] { return in_stage(0); }, tap_a(pad), 3000, "reached stage 1"));
        draw_and_read();  // the stage's fade-in, as a player sees it
        expect_same_look(view, "at the start");
        ASSERT_TRUE(play_until([] { return game::state->framesElapsed >= 200; },
                               [&](int32_t) { pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 2000, "walked on"));
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        expect_same_look(view, "walked on");
        Fight fight;
        const auto fighter = fight_through(pad, fight, 0, [](const Character& c) { return c.IsEnemy(); });
        ASSERT_TRUE(play_until([&] { return !fight.foesSeen.empty() && game::state->framesElapsed >= 600; }, fighter, 3000,
                               "met the first enemies"));
        expect_same_look(view, "in the first fight");
        // Post-processed, the frame ends in the fade target, which trades places with the main one.
        program::config->postFx = Configuration::PostFxEnum::bloom;
        expect_same_look(view, "with bloom");
        program::config->postFx = Configuration::PostFxEnum::none;

        // The same frame on the recording device (the window's picture is done with).
        auto* recorder = new fna::RecordingBackend();
        graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(recorder));
        const FrameUse everyPass = recorded_frame(*recorder, view, true);
        const FrameUse leftOut = recorded_frame(*recorder, view, false);
        std::cout << "every pass:  " << described(everyPass) << "\nleft out:    " << described(leftOut) << "\n";
        EXPECT_EQ(everyPass.ambiance.clears, 1);
        EXPECT_EQ(leftOut.ambiance.clears, 0) << "the small ambiance target holds its grey from the frame before";
        EXPECT_EQ(view.ambianceRenderTarget->Width(), 32);
        EXPECT_EQ(leftOut.shadow.clears, 1) << "the fighters cast shadows";
        EXPECT_EQ(leftOut.main.clears, everyPass.main.clears);
        EXPECT_LE(leftOut.draws, everyPass.draws);
        EXPECT_LE(leftOut.main.draws, everyPass.main.draws);
        EXPECT_LT(leftOut.mainTriangles, everyPass.mainTriangles) << "the sky's far copies under its nearest one are left out";
        EXPECT_LT(leftOut.shadow.draws, everyPass.shadow.draws) << "the fighters' blobs go out together";
        EXPECT_EQ(everyPass.shadowCompositePixels, 640.0f * 360.0f);
        EXPECT_GT(leftOut.shadowCompositePixels, 0.0f);
        EXPECT_LT(leftOut.shadowCompositePixels, everyPass.shadowCompositePixels / 2) << "only around the fighters";
        ASSERT_TRUE(everyPass.presented);
        ASSERT_TRUE(leftOut.presented);
        EXPECT_EQ(everyPass.presentationEffect, view_shaders::post().get());
        EXPECT_EQ(leftOut.presentationEffect, nullptr) << "a gamma of 1 presents a plain copy";
        EXPECT_FALSE(everyPass.presentedByCopy);
        EXPECT_TRUE(leftOut.presentedByCopy) << "the stage's target lands texel for texel: copied, not drawn";
    });
}
