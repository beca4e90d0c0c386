/*
 * Checks where the graphics host draws, which device states it sets, and how the xna host starts,
 * runs and stops. The GraphicsHost tests work on the process-wide device and the globals in
 * graphics, and read the results back from them. The XnaHost tests do their work in a fresh
 * process, because the headless switch, the handlers and the game are process-wide too. Handlers
 * are set before initialize, since it may call them, and run comes after it.
 */
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "framework/framework_headless_platform.h"
#include "framework/framework_recording_backend.h"
#include "framework/xna_fatal_box.h"
#include "framework/xna_host.h"

#include "support/fresh_process.h"
#include "support/thrown_message.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

namespace {

// Exact comparison of floats is fine here because the expected values are whole numbers.
void expect_rect(const Rect_s& rect, float x, float y, float width, float height)
{
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, y);
    EXPECT_EQ(rect.width, width);
    EXPECT_EQ(rect.height, height);
}

std::shared_ptr<fna::RenderTarget2D> target(int32_t width, int32_t height)
{
    return std::make_shared<fna::RenderTarget2D>(graphics::get_Device(), width, height);
}

// Thrown by the test's endProcess handler, so that a fatal start unwinds back into the test with
// its exit code instead of ending the process.
struct FatalExit {
    int code;
};

}  // namespace

// The tighter side sets the size and the rest is split evenly. 1920 x 1200 is too tall: 1920 * 9 /
// 16 = 1080, and (1200 - 1080) / 2 = 60 rows stay free above. 2560 x 1080 is too wide: 1080 * 16 /
// 9 = 1920, and (2560 - 1920) / 2 = 320 columns stay free on the left.
TEST(GraphicsHost, TheRenderRectangleIsTheLargestCentredSixteenByNine)
{
    graphics::set_render_target(target(1920, 1200));
    expect_rect(graphics::currentRenderRect, 0, 60, 1920, 1080);
    graphics::set_render_target(target(1600, 900));
    expect_rect(graphics::currentRenderRect, 0, 0, 1600, 900);
    graphics::set_render_target(target(2560, 1080));
    expect_rect(graphics::currentRenderRect, 320, 0, 1920, 1080);
    // Only the render rectangle is narrowed; the target itself keeps its full width.
    EXPECT_EQ(graphics::currentRenderTarget->Width(), 2560);

    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 960, 600));
    expect_rect(graphics::currentRenderRect, 0, 30, 960, 540);
    EXPECT_EQ(graphics::currentRenderTarget, nullptr);
    EXPECT_EQ(graphics::get_CurrentWindowViewportSize(), IntVec2(960, 600));
}

// A null target passed to set_current_window means keep the window's earlier one, so the device
// returns from the 64 x 64 target to windowTarget.
TEST(GraphicsHost, TheWindowKeepsItsTargetWhenGivenNone)
{
    auto windowTarget = target(640, 360);
    graphics::set_current_window(windowTarget, fna::Viewport(0, 0, 640, 360));
    graphics::set_render_target(target(64, 64));
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 640, 360));
    EXPECT_EQ(graphics::get_Device().RenderTarget(), windowTarget);  // still drawing the window into it
    // Passing null does not drop the window's target, so it is cleared directly before the device
    // can end up with none.
    graphics::currentWindowRenderTarget = nullptr;
    graphics::set_render_target(nullptr);
    EXPECT_EQ(graphics::get_Device().RenderTarget(), nullptr);
}

TEST(GraphicsHost, SetStatesWithNoneRestoresTheFourDefaults)
{
    fna::GraphicsDevice& device = graphics::get_Device();
    // States that differ from all four defaults go in first, so the later reset has something to
    // undo.
    graphics::set_states(fna::BlendState::Additive(), fna::SamplerState::PointWrap(), fna::DepthStencilState::Default(),
                         fna::RasterizerState::CullClockwise());
    EXPECT_EQ(device.BlendState(), fna::BlendState::Additive());
    graphics::set_states();
    EXPECT_EQ(device.BlendState(), fna::BlendState::AlphaBlend());
    EXPECT_EQ(device.SamplerState(0), fna::SamplerState::LinearClamp());
    EXPECT_EQ(device.DepthStencilState(), fna::DepthStencilState::None());
    EXPECT_EQ(device.RasterizerState(), fna::RasterizerState::CullNone());
}

TEST(XnaHost, FullScreenOffAndOnInOneUpdateLeavesTheDeviceUntouched)
{
    run_in_fresh_process([] {
        xna::headless = true;
        int updates = 0;
        xna::initialize([&] {
            // The two requests cancel out within one update. Applied one by one, they would raise
            // the count from 1 to 3.
            if (++updates == 2) {
                xna::set_full_screen(false);
                xna::set_full_screen(true);
            }
            // Leaves on the third update, so changes asked for in the second would have been
            // applied and counted by then.
            if (updates == 3) xna::exit();
        }, nullptr, nullptr, true, false, "");
        const fna::GraphicsDeviceManager& manager = *graphics::get_DeviceManager();
        EXPECT_EQ(manager.applied_count(), 0);  // the first frame runs before the callbacks
        EXPECT_TRUE(graphics::get_IsHiDefSupported());
        EXPECT_EQ(graphics::get_MaxTextureSize(), 8192);
        xna::run();
        EXPECT_EQ(updates, 3);
        EXPECT_EQ(manager.applied_count(), 1);  // the first update's switch to full screen, only
        EXPECT_TRUE(manager.IsFullScreen());
        EXPECT_EQ(graphics::get_Device().PresentationParameters().BackBufferWidth, fna::HeadlessPlatform::desktop.Width);
        xna::destroy();
    });
}

// The failed driver is reported through the callback exactly once, and the start still goes on to
// make a game.
TEST(XnaHost, AForcedDriverThatCannotStartFallsBackOnce)
{
    run_in_fresh_process([] {
        xna::headless = true;
        int fallbacks = 0;
        xna::onForcedDriverFailed = [&] { ++fallbacks; };
        xna::initialize(nullptr, nullptr, nullptr, false, false, "D3D11");
        EXPECT_EQ(fallbacks, 1);
        EXPECT_NE(xna::game(), nullptr);
        xna::destroy();
    });
}

TEST(XnaHost, ASixteenBitDesktopEndsTheStartWithTheFatalBox)
{
    // The colour depth of 16 bits is what the start must refuse, so this test uses a real X
    // display and does not switch to headless.
    XvfbDisplay display(1024, 768, 16);
    SKIP_OR_FAIL_WITHOUT(display);
    run_in_fresh_process([] {
        std::vector<std::pair<std::string, std::string>> boxes;
        xna::errorBoxHandler = [&](const std::string& title, const std::string& message) { boxes.emplace_back(title, message); };
        // Throwing keeps initialize from continuing after the fatal box, as a handler that
        // returned would let it.
        xna::endProcess = [](int code) { throw FatalExit{code}; };
        try {
            xna::initialize(nullptr, nullptr, nullptr, false, false, "");
            ADD_FAILURE() << "the start went on";
        } catch (const FatalExit& exit) {
            EXPECT_EQ(exit.code, 1);
        }
        // An assertion that stops here, because the lines below index the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Fatal Error!");
        EXPECT_EQ(boxes[0].second, "16-bit color depth and lower not supported.\nChange your desktop to 24 or 32 bits and try again.");
        EXPECT_EQ(xna::game(), nullptr);  // no window was made
    });
}
