// The graphics host and the program's blend states in a real window on a
// private Xvfb server, pixels read back.

#include "framework/framework_sdl_platform.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"

#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A 960 x 600 window drawing with the process's device, as the program does.
class ProgramWindow {
public:
    // Without a display this returns early and leaves game and white null, so a test must check
    // window.display before it draws. The size is applied before the content and the texture are
    // made on the device.
    ProgramWindow()
    {
        if (!display.available()) return;
        game = std::make_unique<fna::Game>(std::make_unique<fna::SdlPlatform>());
        fna::GraphicsDeviceManager manager(*game);
        manager.set_PreferredBackBufferWidth(960);
        manager.set_PreferredBackBufferHeight(600);
        manager.ApplyChanges();
        global_content::init();
        white = std::make_shared<fna::Texture2D>(graphics::get_Device(), 1, 1, false, fna::SurfaceFormat::Color);
        // One opaque white texel: drawn with a tint, it yields exactly the tint colour as the
        // blend source.
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white->SetData(0, pixel);
    }
    // The sprite batch is a global, so it is released here while game still exists; members are
    // destroyed only after this body.
    ~ProgramWindow() { global_content::spriteBatch = nullptr; }

    // Copies the whole back buffer, stored row by row, and picks one entry: (480, 30) is index 30
    // * 960 + 480 = 29280. The caller must keep x below 960 and y below 600.
    fna::Color pixel(int32_t x, int32_t y)
    {
        std::vector<fna::Color> back(960 * 600);
        graphics::get_Device().GetBackBufferData(back);
        return back[static_cast<size_t>(y * 960 + x)];
    }

    // Declared first so that it is destroyed last, after the window that lives on this display.
    XvfbDisplay display{1280, 800, 24};
    std::unique_ptr<fna::Game> game;
    std::shared_ptr<fna::Texture2D> white;
};

::testing::AssertionResult near(fna::Color actual, fna::Color expected)
{
    // Allows a rounding difference of 1 per channel. The bytes are widened to int first, and alpha
    // is not compared.
    const auto off = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > 1; };
    if (off(actual.R, expected.R) || off(actual.G, expected.G) || off(actual.B, expected.B))
        return ::testing::AssertionFailure() << "(" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B)
                                             << ") instead of (" << int(expected.R) << ", " << int(expected.G) << ", "
                                             << int(expected.B) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

// A width of 960 gives a height of 960 * 9 / 16 = 540, leaving (600 - 540) / 2 = 30 black rows
// above and below. The four pixels lie directly on either side of the two edges, so a shift by one
// row fails.
TEST(GraphicsHostGl, TheSixteenByNineAreaOfA960By600WindowIsRows30To569)
{
    ProgramWindow window;
    SKIP_OR_FAIL_WITHOUT(window.display);
    // With no render target the drawing goes to the back buffer, which pixel reads.
    graphics::set_current_window(nullptr, fna::Viewport(0, 0, 960, 600));
    fna::GraphicsDevice& device = graphics::get_Device();
    device.Clear(fna::Color::Black());
    const Rect_s& r = graphics::currentRenderRect;
    global_content::spriteBatch->Begin();
    global_content::spriteBatch->Draw(window.white, fna::Rectangle{static_cast<int32_t>(r.x), static_cast<int32_t>(r.y),
                                                                   static_cast<int32_t>(r.width), static_cast<int32_t>(r.height)},
                                      fna::Color::White());
    global_content::spriteBatch->End();
    EXPECT_TRUE(near(window.pixel(480, 29), fna::Color::Black()));
    EXPECT_TRUE(near(window.pixel(480, 30), fna::Color::White()));
    EXPECT_TRUE(near(window.pixel(0, 569), fna::Color::White()));
    EXPECT_TRUE(near(window.pixel(959, 570), fna::Color::Black()));
}

TEST(GraphicsHostGl, TheProgramsFiveBlendStates)
{
    ProgramWindow window;
    SKIP_OR_FAIL_WITHOUT(window.display);
    struct Case {
        const char* name;
        std::shared_ptr<fna::BlendState> state;
        fna::Color source;
        fna::Color expected;
    };
    // Against the source (128, 255, 0) the destination is larger in red, smaller in green and
    // larger in blue, so minimum and maximum must choose per channel.
    const fna::Color destination{200, 100, 50, 255};
    // In red, multiply gives 200 * 128 / 255 = 100.4, and twice that is 200.8, hence 201.
    // Premultiplied multiply adds 200 * (127 / 255) = 99.6 to the 100.4 and comes back to 200; in
    // blue the product is 0, leaving 50 * 127 / 255 = 24.9, hence 25.
    const Case cases[] = {
        {"multiply", global_content::multiplyBlendState(), {128, 255, 0, 255}, {100, 100, 0, 255}},
        {"minimum", global_content::minimumBlendState(), {128, 255, 0, 255}, {128, 100, 0, 255}},
        {"maximum", global_content::maximumBlendState(), {128, 255, 0, 255}, {200, 255, 50, 255}},
        {"two times multiply", global_content::twoTimesMultiplyBlendState(), {128, 255, 0, 255}, {201, 200, 0, 255}},
        // source times destination, plus destination times (1 - 128 / 255)
        {"premultiplied multiply", global_content::premultipliedMultiplyBlendState(), {128, 255, 0, 128}, {200, 150, 25, 255}},
    };
    fna::GraphicsDevice& device = graphics::get_Device();
    for (const Case& c : cases) {
        // Clearing for each case keeps one blend's result from becoming the next one's
        // destination.
        device.Clear(destination);
        global_content::spriteBatch->Begin(fna::SpriteSortMode::Immediate, c.state);
        global_content::spriteBatch->Draw(window.white, fna::Rectangle{0, 0, 100, 100}, c.source);
        global_content::spriteBatch->End();
        EXPECT_TRUE(near(window.pixel(50, 50), c.expected)) << c.name;
    }
}
