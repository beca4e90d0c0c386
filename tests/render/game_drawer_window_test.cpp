// The gameplay view drawing the test scene in a real 2560 x 1080 window on a
// private Xvfb server, the presented picture read back.

#include "framework/framework_sdl_platform.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "support/view_fixture.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t width = 2560;
constexpr int32_t height = 1080;

class WindowViewFixture : public ViewFixture {
protected:
    // Without a display the constructor returns early and game stays null, so a test must pass the
    // display check before it draws or reads a pixel.
    WindowViewFixture() : ViewFixture(false)
    {
        if (!display.available()) return;
        game = std::make_unique<fna::Game>(std::make_unique<fna::SdlPlatform>());
        fna::GraphicsDeviceManager manager(*game);
        manager.set_PreferredBackBufferWidth(width);
        manager.set_PreferredBackBufferHeight(height);
        manager.ApplyChanges();
        global_content::init();
        graphics::set_current_window(nullptr, fna::Viewport(0, 0, width, height));
    }

    // The window goes first; the window state left is then the one every
    // other view test leaves.
    ~WindowViewFixture() override
    {
        game.reset();
        graphics::set_current_window(nullptr, fna::Viewport(0, 0, 1920, 1080));
    }

    // Reads back the whole back buffer on each call and picks one pixel from its row-major order:
    // (320, 540) is element 540 * 2560 + 320 = 1382720. Both coordinates must lie inside the
    // window.
    fna::Color pixel(int32_t x, int32_t y) const
    {
        std::vector<fna::Color> back(static_cast<size_t>(width * height));
        graphics::get_Device().GetBackBufferData(back);
        return back[static_cast<size_t>(y * width + x)];
    }

    // Declared before game, so it is built first and destroyed last; the window needs its server
    // for its whole life. The screen is larger than the window on both axes.
    XvfbDisplay display{2600, 1200, 24};
    std::unique_ptr<fna::Game> game;
};

// Allows each colour channel to be off by 2 and ignores alpha.
bool near(fna::Color actual, fna::Color expected)
{
    const auto close = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 2; };
    return close(actual.R, expected.R) && close(actual.G, expected.G) && close(actual.B, expected.B);
}

}  // namespace

TEST_F(WindowViewFixture, TheSceneIsLetterboxedBetweenBlackBarsOf320Pixels)
{
    SKIP_OR_FAIL_WITHOUT(display);
    const fna::Color sceneColour{200, 60, 40, 255};
    TestDrawable& backdrop = scene.add_decor_sprite("backdrop", DecorRoute::underlay);
    backdrop.drawOrder = -5;
    backdrop.fill = sceneColour;
    view->startOfSessionTransitionCursor = 1;
    draw_frame();
    EXPECT_EQ(view->mainRenderTarget->Width(), 1920);
    GameDrawer::draw_mainRenderTarget_on_backBuffer();

    // The scene is 1920 wide, so each bar takes (2560 - 1920) / 2 = 320 columns and the picture
    // covers columns 320 to 2239. Both sides of each edge are sampled, on the top, middle and
    // bottom rows.
    for (const int32_t y : {0, 540, 1079}) {
        EXPECT_TRUE(near(pixel(0, y), fna::Color::Black())) << y;
        EXPECT_TRUE(near(pixel(319, y), fna::Color::Black())) << y;
        EXPECT_TRUE(near(pixel(320, y), sceneColour)) << y;
        EXPECT_TRUE(near(pixel(1280, y), sceneColour)) << y;
        EXPECT_TRUE(near(pixel(2239, y), sceneColour)) << y;
        EXPECT_TRUE(near(pixel(2240, y), fna::Color::Black())) << y;
        EXPECT_TRUE(near(pixel(2559, y), fna::Color::Black())) << y;
    }
}
