// A text node drawn for real by the OpenGL backend in a window on a private
// Xvfb server: every lit pixel of "Hello world" is white with the coverage
// FreeType gives its glyphs at the pen positions HarfBuzz gives them, and
// the gap between the words stays dark; a long word wrapped in a narrow box
// keeps every letter inside it.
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

TEST_F(GuiTextWindow, ALongWordWrapsWithAllItsLettersInsideTheBox)
{
    SKIP_OR_FAIL_WITHOUT(display);
    const auto ink_in = [](const std::vector<fna::Color>& back, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        int64_t sum = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) sum += back[static_cast<size_t>(y * width + x)].R;
        return sum;
    };
    const auto drawn = [&](Vec2 area, bool wrap) {
        auto data = text_node("", area);
        data->translate = false;
        data->text = "Supercalifragilistic word";
        data->wrap = wrap;
        data->position = {20, 20};
        graphics::get_Device().Clear(fna::Color{0, 0, 0, 255});
        draw(data);
        std::vector<fna::Color> back(static_cast<size_t>(width * height));
        graphics::get_Device().GetBackBufferData(back);
        return back;
    };
    // Three lines of 32 points fit the narrow box's height, so the text is
    // not shrunk: it has as much ink as on one line in a wide box, all of it
    // inside the narrow box.
    const std::vector<fna::Color> wrapped = drawn({200, 200}, true);
    const std::vector<fna::Color> oneLine = drawn({760, 64}, false);
    const int64_t inside = ink_in(wrapped, 20, 20, 220, 220);
    const int64_t whole = ink_in(oneLine, 0, 0, width, height);
    EXPECT_GT(whole, 0);
    EXPECT_NEAR(static_cast<double>(inside), static_cast<double>(whole), 0.01 * static_cast<double>(whole));
    EXPECT_EQ(ink_in(wrapped, 0, 0, width, height), inside) << "nothing outside the box";
}

}  // namespace
