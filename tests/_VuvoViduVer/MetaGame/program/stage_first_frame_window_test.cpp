// Story stage 1 of the sample game in a real window under Xvfb: the
// session's first frame is drawn out of sight (the window shows black)
// and meets there what the stage draws with (state combinations the
// GL backend had not met, which the driver compiles then). The first frames
// a player sees of the stage upload no texture and draw no program in a
// vertex layout the hidden frame (or one before it) did not.

#include "_VuvoViduVer/MetaGame/program/program_draw.h"
#include "_VuvoViduVer/MetaGame/program/program_tick.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "framework/framework_draw_combinations.h"
#include "framework/framework_gl_backend.h"
#include "framework/graphics_host.h"
#include "gameplay/game.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "_VuvoViduVer/MetaGame/window_play.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using namespace window_play;

struct Met {
    int64_t combinations = 0;
    int64_t textureUploads = 0;
};

Met met(const fna::GlBackend& backend)
{
    return {static_cast<int64_t>(backend.draw_combinations().size()), backend.counters().textureUploads};
}

// The combinations met from `first` on, for a failure's message.
std::string described_from(const fna::GlBackend& backend, int64_t first)
{
    std::string text;
    const auto& met = backend.draw_combinations().met();
    for (size_t i = static_cast<size_t>(first); i < met.size(); ++i) {
        const fna::DrawCombination& c = met[i];
        text += "\n  program " + std::to_string(c.program) + ", layout " + std::to_string(c.vertexLayout) + ", blend " +
                std::to_string(c.colorSource) + "/" + std::to_string(c.colorDestination) + ", target " +
                std::to_string(c.targetFormat) + ", scissor " + std::to_string(c.scissorTest) + ", units";
        for (const fna::SampledUnit& unit : c.units)
            text += " " + std::to_string(unit.textureFormat) + ":" + std::to_string(unit.filter) + ":" +
                    std::to_string(unit.mipmapped) + std::to_string(unit.powerOfTwo);
    }
    return text;
}

// One tick and its frame, read back (which sends what the backend holds).
void tick_and_draw()
{
    program::do_update();
    program::draw(1.0f / 60.0f);
    program_window::read_back_buffer();
}

}  // namespace

using StageFirstFrameInTheWindow = SampleWindowTest;

TEST_F(StageFirstFrameInTheWindow, TheLoadingDrawsTheFirstFrameOutOfSightAndTheFramesSeenUploadAndLinkNothingNew)
{
    play([&](VirtualPad& pad) {
        const auto* backend = dynamic_cast<const fna::GlBackend*>(&graphics::get_Device().backend());
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(play_until([] { return program::shell().in_gameplay() && program::shell().gameplay_scene() != nullptr; },
                               tap_a(pad), 3000, "started stage 1"));
        ASSERT_FALSE(program::gameplayShown);

        const Met beforeHidden = met(*backend);
        program::draw(1.0f / 60.0f);
        const program_window::Picture hidden = program_window::read_back_buffer();
        EXPECT_TRUE(program::gameplayShown);
        // Black but for the overlays every frame draws over it (a few hundred pixels in a corner).
        const auto lit = std::count_if(hidden.pixels.begin(), hidden.pixels.end(),
                                       [](const fna::Color& c) { return c.R != 0 || c.G != 0 || c.B != 0; });
        EXPECT_LT(lit, static_cast<std::ptrdiff_t>(hidden.pixels.size() / 100)) << "the stage stays out of sight";
        const Met afterHidden = met(*backend);
        EXPECT_GT(afterHidden.combinations, beforeHidden.combinations) << "the stage's own states were met out of sight";

        for (int32_t frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("shown frame " + std::to_string(frame));
            const Met before = met(*backend);
            tick_and_draw();
            const Met after = met(*backend);
            const auto& met = backend->draw_combinations().met();
            for (size_t i = static_cast<size_t>(before.combinations); i < met.size(); ++i) {
                const auto drawnBefore = [&](const fna::DrawCombination& earlier) {
                    return earlier.program == met[i].program && earlier.vertexLayout == met[i].vertexLayout;
                };
                EXPECT_TRUE(std::any_of(met.begin(), met.begin() + before.combinations, drawnBefore))
                    << "a program first drawn in a shown frame:" << described_from(*backend, static_cast<int64_t>(i))
                    << "\nmet out of sight:" << described_from(*backend, beforeHidden.combinations);
            }
            EXPECT_EQ(after.textureUploads, before.textureUploads);
        }
    });
}
