// A 1920 x 1080 layout drawn for real by the OpenGL backend in a window on
// a private Xvfb server, into a 1280 x 720 render rectangle letterboxed in a
// 1280 x 800 window: its quad and its sprite land at the pixels the 1280 /
// 1920 scale puts them, and the letterbox bands stay clear.
#include "framework/framework_game.h"
#include "framework/graphics_host.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"
#include "support/gl_window.h"
#include "support/xvfb_display.h"

namespace {

class GuiWindow : public GuiDrawFixture {
protected:
    GuiWindow()
    {
        if (!display.available()) return;
        game = open_gl_window(width, height);
    }
    ~GuiWindow() override { game.reset(); }

    fna::Color pixel(int32_t x, int32_t y)
    {
        std::vector<fna::Color> back(static_cast<size_t>(width * height));
        graphics::get_Device().GetBackBufferData(back);
        return back[static_cast<size_t>(y * width + x)];
    }

    static constexpr int32_t width = 1280;
    static constexpr int32_t height = 800;
    XvfbDisplay display{1400, 900, 24};
    std::unique_ptr<fna::Game> game;
};

TEST_F(GuiWindow, ALayoutLandsWhereItsScalePutsIt)
{
    SKIP_OR_FAIL_WITHOUT(display);
    add_texture("tex/green", 2, 2, {0x00FF00FF, 0x00FF00FF, 0x00FF00FF, 0x00FF00FF});
    add_sprite("sprites/green", 960, 540, "tex/green");
    auto red = quad("red", {0, 0}, {960, 540}, Color_s(255, 0, 0, 255));
    auto sprite = std::make_shared<GuiSpriteData>();
    sprite->spriteRef = AssetRef_s<SpriteData>(String("sprites/green"));
    sprite->position = {960, 540};
    auto layout = container("root", {red, sprite});
    graphics::currentRenderRect = {0, 40, 1280, 720};

    graphics::get_Device().Clear(fna::Color{0, 0, 0, 255});
    std::shared_ptr<GuiNodeInstance> tree;
    update_root(layout, tree);
    draw_root(*tree, true);

    const struct {
        int32_t x, y;
        fna::Color color;
    } probes[] = {
        {320, 220, {255, 0, 0, 255}},   {636, 396, {255, 0, 0, 255}},   {644, 404, {0, 255, 0, 255}},
        {960, 580, {0, 255, 0, 255}},   {1000, 200, {0, 0, 0, 255}},    {300, 600, {0, 0, 0, 255}},
        {640, 20, {0, 0, 0, 255}},      {640, 780, {0, 0, 0, 255}},
    };
    for (const auto& probe : probes) {
        const fna::Color got = pixel(probe.x, probe.y);
        EXPECT_EQ(got, probe.color) << probe.x << ", " << probe.y << ": " << int(got.R) << " " << int(got.G) << " "
                                    << int(got.B);
    }
}

}  // namespace
