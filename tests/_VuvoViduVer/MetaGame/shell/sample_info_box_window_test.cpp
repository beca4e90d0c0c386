// The online game's info box of the sample, drawn by the program's own shell
// in a real window under Xvfb: the text the shell gives it shows on the
// box's strip along the top of the picture, and the GUI's message-box text
// holds it. Offline no slot is remote, so the box is never asked for.

#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/title_screen.h"
#include "framework/graphics_host.h"
#include "framework/xna_host.h"
#include "gui/gui_context.h"

#include "_VuvoViduVer/MetaGame/program_window.h"
#include "_VuvoViduVer/MetaGame/sample_window_test.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"
#include "support/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using namespace program_window;

// One frame of the main render target holding what `draw` draws over black, read back.
Picture frame_of(const std::function<void()>& draw)
{
    program::ShellLinks& links = program::shell();
    links.setup_main_render_target();
    graphics::get_Device().Clear(fna::Color::Black());
    draw();
    links.draw_main_render_target_on_back_buffer();
    return read_back_buffer();
}

}  // namespace

struct SampleInfoBoxInTheWindow : SampleWindowTest {
    SampleInfoBoxInTheWindow() : SampleWindowTest(640, 360, Fonts::needed) {}
};

TEST_F(SampleInfoBoxInTheWindow, TheShellDrawsTheBoxWithItsTextAlongTheTopOfThePicture)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(start_sample_window(data));
        EXPECT_TRUE(program::shell().remote_player_slots().empty()) << "offline, every slot is local";

        const Picture without = frame_of([] {});
        const Picture with = frame_of([] { program::shell().draw_info_box("Ann has paused the game."); });
        EXPECT_EQ(gui_context::messageBoxText.str(), "Ann has paused the game.");
        // The box's changes lie in its strip, (460, 40) to (1460, 130) of the layout's 1920 x 1080.
        const Rect_s& rect = graphics::currentRenderRect;
        int32_t inside = 0, outside = 0, gold = 0;
        for (int32_t y = 0; y < with.height; ++y)
            for (int32_t x = 0; x < with.width; ++x) {
                if (with.at(x, y) == without.at(x, y)) continue;
                const int32_t lx = (x - rect.x) * 1920 / rect.width, ly = (y - rect.y) * 1080 / rect.height;
                const bool inStrip = lx >= 455 && lx < 1465 && ly >= 35 && ly < 135;
                (inStrip ? inside : outside) += 1;
                const fna::Color& c = with.at(x, y);
                gold += inStrip && c.R > 180 && c.G > 130 && c.B < 100 ? 1 : 0;
            }
        EXPECT_GT(inside, 0) << "the box drew";
        EXPECT_EQ(outside, 0) << "and nothing else";
        EXPECT_GT(gold, 20) << "its text's glyphs";

        program::shutdown();
        xna::destroy();
    });
}
