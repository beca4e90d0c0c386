// GuiScissor drawn for real by the OpenGL backend on a private Xvfb server:
// its default 100 x 100 rectangle on a node drawn at scale 0.5 clips a
// 200 x 200 quad to a 50 x 50 pixel square at the node's position, and a
// node after the clipped one draws unclipped again.
#include "framework/framework_game.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "gui_draw_fixture.h"
#include "schema/gui/gui_placement_components.h"
#include "support/gl_window.h"
#include "support/xvfb_display.h"

namespace {

class GuiScissorWindow : public GuiDrawFixture {
protected:
    GuiScissorWindow()
    {
        if (!display.available()) return;
        game = open_gl_window(width, height);
    }
    ~GuiScissorWindow() override { game.reset(); }

    fna::Color pixel(const std::vector<fna::Color>& back, int32_t x, int32_t y)
    {
        return back[static_cast<size_t>(y * width + x)];
    }

    static constexpr int32_t width = 320;
    static constexpr int32_t height = 240;
    XvfbDisplay display{400, 300, 24};
    std::unique_ptr<fna::Game> game;
};

TEST_F(GuiScissorWindow, ClipsToTheScaledRectangleAtTheNode)
{
    SKIP_OR_FAIL_WITHOUT(display);
    auto clipped = container("clip", {quad("big", {0, 0}, {200, 200}, Color_s(255, 0, 0, 255))});
    clipped->position = {100, 100};
    clipped->componentArray = {std::make_shared<GuiScissorData>()};
    auto after = quad("after", {500, 100}, {40, 40}, Color_s(0, 255, 0, 255));
    auto layout = container("root", {after, clipped});  // containers draw their children last first
    std::shared_ptr<GuiNodeInstance> tree;
    update_root(layout, tree);

    graphics::get_Device().Clear(fna::Color{0, 0, 0, 255});
    auto& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    tree->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 0.5f));
    batch.End();
    EXPECT_EQ(graphics::get_Device().ScissorRectangle(), (fna::Rectangle{0, 0, width, height}));

    std::vector<fna::Color> back(static_cast<size_t>(width * height));
    graphics::get_Device().GetBackBufferData(back);
    const struct {
        int32_t x, y;
        fna::Color color;
    } probes[] = {
        {51, 51, {255, 0, 0, 255}},  {98, 98, {255, 0, 0, 255}},  {75, 60, {255, 0, 0, 255}},
        {101, 75, {0, 0, 0, 255}},   {75, 101, {0, 0, 0, 255}},   {140, 140, {0, 0, 0, 255}},
        {49, 75, {0, 0, 0, 255}},    {260, 60, {0, 255, 0, 255}},
    };
    for (const auto& probe : probes) {
        const fna::Color got = pixel(back, probe.x, probe.y);
        EXPECT_EQ(got, probe.color) << probe.x << ", " << probe.y << ": " << int(got.R) << " " << int(got.G) << " "
                                    << int(got.B);
    }
}

}  // namespace
