// A text node drawn for real by the OpenGL backend in a window on a private
// Xvfb server: every lit pixel of "Hello world" is white with the coverage
// FreeType gives its glyphs at the pen positions HarfBuzz gives them, and
// the gap between the words stays dark.
#include "framework/framework_game.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "gui_text_fixture.h"
#include "support/text_reference.h"
#include "support/gl_window.h"
#include "support/xvfb_display.h"

#include <cstdlib>

namespace {

class GuiTextWindow : public GuiTextFixture {
protected:
    GuiTextWindow()
    {
        if (!display.available()) return;
        game = open_gl_window(width, height);
    }
    ~GuiTextWindow() override { game.reset(); }

    static constexpr int32_t width = 800;
    static constexpr int32_t height = 400;
    XvfbDisplay display{1000, 600, 24};
    std::unique_ptr<fna::Game> game;
};

TEST_F(GuiTextWindow, LitPixelsAreWhereTheShapedGlyphsAreWithTheirCoverage)
{
    SKIP_OR_FAIL_WITHOUT(display);
    auto data = text_node("", {512, 64});
    data->translate = false;
    data->text = "Hello world";
    data->position = {100, 120};
    graphics::get_Device().Clear(fna::Color{0, 0, 0, 255});
    draw(data);

    std::vector<fna::Color> back(static_cast<size_t>(width * height));
    graphics::get_Device().GetBackBufferData(back);
    const platform::FontDefinition_s sans = font->FontDef();
    const std::vector<uint8_t> expected = test_support::reference_text_pixels("Hello world", sans, {512, 64}, 32.0f);
    int32_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 512; ++x) {
            const fna::Color got = back[static_cast<size_t>((120 + y) * width + 100 + x)];
            const int32_t coverage = expected[static_cast<size_t>(y * 512 + x)];
            ASSERT_LE(std::abs(got.R - coverage), 1) << x << ", " << y;
            ASSERT_EQ(got.R, got.G) << x << ", " << y;
            ASSERT_EQ(got.R, got.B) << x << ", " << y;
            lit += got.R > 0;
        }
    EXPECT_GT(lit, 300);
    // Nothing outside the box.
    for (const auto& [x, y] : {std::pair{99, 130}, {612, 130}, {300, 119}, {300, 184}})
        EXPECT_EQ(back[static_cast<size_t>(y * width + x)], (fna::Color{0, 0, 0, 255})) << x << ", " << y;
    // The space between the words is dark from top to bottom.
    const int32_t gap = test_support::reference_text_width("Hello ", sans, 32.0f) - 4;
    for (int32_t y = 0; y < 64; ++y) EXPECT_EQ(back[static_cast<size_t>((120 + y) * width + 100 + gap)].R, 0) << y;
}

}  // namespace
