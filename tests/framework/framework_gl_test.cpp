// Pixels drawn by the OpenGL backend into a real window on a private Xvfb
// server (Mesa's llvmpipe), read back from the back buffer or a target.

#include "framework/framework_basic_effect.h"
#include "framework/framework_draw_combinations.h"
#include "framework/framework_effect.h"
#include "framework/framework_game.h"
#include "framework/framework_gl_backend.h"
#include "framework/framework_render_target.h"
#include "framework/framework_sdl_platform.h"
#include "framework/framework_sprite_batch.h"
#include "framework/framework_vertex_buffer.h"
#include "framework/sdl_event_pump.h"

#include "support/xvfb_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

using namespace fna;

namespace {

// A window of width x height on its own display, drawing with its own device.
class GlWindow {
public:
    // With no display the constructor returns early and leaves `game` null, so a test has to check
    // `display` before it touches the device. The manager is needed only until ApplyChanges has
    // set up the device, hence a local.
    GlWindow(int32_t width, int32_t height)
    {
        if (!display.available()) return;
        game = std::make_unique<Game>(std::make_unique<SdlPlatform>(), device);
        GraphicsDeviceManager manager(*game);
        manager.set_PreferredBackBufferWidth(width);
        manager.set_PreferredBackBufferHeight(height);
        manager.set_SynchronizeWithVerticalRetrace(false);
        manager.ApplyChanges();
    }

    // Makes a texture of one level from rows of pixels, the top row first. The byte count comes
    // from the vector, at 4 bytes a Color, and not from the sides, so the caller has to pass
    // exactly width * height colours.
    std::shared_ptr<Texture2D> texture(int32_t width, int32_t height, const std::vector<Color>& pixels)
    {
        auto result = std::make_shared<Texture2D>(device, width, height, false, SurfaceFormat::Color);
        result->SetData(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4));
        return result;
    }

    // Reads the whole back buffer and picks one pixel, with y counted from the top: in a window
    // 960 wide, (150, 250) is element 250 * 960 + 150 = 240150. The point has to lie inside the
    // back buffer. The read also sends the draws the backend still holds, which the tests that
    // count draws rely on.
    Color pixel(int32_t x, int32_t y)
    {
        const auto& p = device.PresentationParameters();
        back.resize(static_cast<size_t>(p.BackBufferWidth * p.BackBufferHeight));
        device.GetBackBufferData(back);
        return back[static_cast<size_t>(y * p.BackBufferWidth + x)];
    }

    // Members are destroyed in reverse order, so the game goes first, then the device it refers
    // to, and the display they both draw on last.
    XvfbDisplay display{1280, 800, 24};
    GraphicsDevice device;  // before the resources drawn with it
    std::unique_ptr<Game> game;
    std::vector<Color> back;
};

::testing::AssertionResult near(Color actual, Color expected, int tolerance = 1)
{
    // Each channel may be off by the tolerance: with 1, a 127 passes for 128 and a 126 does not,
    // which leaves room for rounding on the way through the shaders. Alpha is not compared, so a
    // wrong alpha shows only where blending turns it into a wrong colour.
    const auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.R, expected.R) || off(actual.G, expected.G) || off(actual.B, expected.B))
        return ::testing::AssertionFailure() << "(" << int(actual.R) << ", " << int(actual.G) << ", " << int(actual.B)
                                             << ") instead of (" << int(expected.R) << ", " << int(expected.G) << ", "
                                             << int(expected.B) << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
    black{0, 0, 0, 255};

}  // namespace

// Each texel of the stretched texture becomes a square of 100 pixels, and the four points read
// first are the centres of those squares. The last two lie just outside: x = 99 is one pixel left
// of the rectangle, and y = 300 is the first row below it, as 100 + 200 is no longer covered.
TEST(GlBackend, ATwoByTwoTextureStretchedAndTinted)
{
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    EXPECT_EQ(window.device.PresentationParameters().BackBufferWidth, 960);
    auto checker = window.texture(2, 2, {red, green, blue, white});
    window.device.Clear(black);
    SpriteBatch batch(window.device);
    batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), DepthStencilState::None(),
                RasterizerState::CullNone());
    // The tint multiplies each channel, so a green of 255 comes out as 128 and white as (255, 128,
    // 255), while red and blue, which have no green, stay as they are.
    batch.Draw(checker, Rectangle{100, 100, 200, 200}, Color{255, 128, 255, 255});
    batch.End();
    EXPECT_TRUE(near(window.pixel(150, 150), red));
    EXPECT_TRUE(near(window.pixel(250, 150), Color{0, 128, 0, 255}));
    EXPECT_TRUE(near(window.pixel(150, 250), blue));
    EXPECT_TRUE(near(window.pixel(250, 250), Color{255, 128, 255, 255}));
    EXPECT_TRUE(near(window.pixel(99, 150), black));
    EXPECT_TRUE(near(window.pixel(150, 300), black));
}

// The asset cache puts a loaded texture on the device at once: its first
// draw then sends nothing, and draws it as ever. One disposed stays off.
TEST(GlBackend, ATexturePreparedBeforeItsFirstDrawIsOnTheDeviceAndDrawsTheSame)
{
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    auto checker = window.texture(2, 2, {red, green, blue, white});
    // A handle of 0 means the texture has no GL object yet: making it and setting its data has not
    // reached GL.
    ASSERT_EQ(checker->backendHandle, 0u);
    window.device.backend().prepare_texture(*checker);
    EXPECT_NE(checker->backendHandle, 0u);
    // The version stored beside the handle equals that of the texture's content, so the draw below
    // finds nothing left to send.
    EXPECT_EQ(checker->backendVersion, checker->content_version());
    // This one is disposed before it was ever prepared, so the 0 read afterwards shows that
    // preparing it made no object, not that Dispose released one.
    auto gone = window.texture(2, 2, {red, red, red, red});
    gone->Dispose();
    window.device.backend().prepare_texture(*gone);
    EXPECT_EQ(gone->backendHandle, 0u);

    window.device.Clear(black);
    SpriteBatch batch(window.device);
    batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), DepthStencilState::None(),
                RasterizerState::CullNone());
    batch.Draw(checker, Rectangle{100, 100, 200, 200}, white);
    batch.End();
    EXPECT_TRUE(near(window.pixel(150, 150), red));
    EXPECT_TRUE(near(window.pixel(250, 150), green));
    EXPECT_TRUE(near(window.pixel(150, 250), blue));
    EXPECT_TRUE(near(window.pixel(250, 250), white));
}

// GL counts rows from the bottom and the framework from the top, so rows have to be turned over
// somewhere between drawing, reading and sampling. A red block in just one corner of a blue target
// shows whether that happens the right number of times, both in the target's own data and once it
// is drawn onto the window.
TEST(GlBackend, ATargetDrawnOntoTheBackBufferKeepsItsTopRowOnTop)
{
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto target = std::make_shared<RenderTarget2D>(device, 64, 64);
    auto dot = window.texture(1, 1, {white});
    SpriteBatch batch(device);

    device.SetRenderTarget(target);
    device.Clear(blue);
    batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque());
    batch.Draw(dot, Rectangle{0, 0, 32, 16}, red);  // the top-left of the target
    batch.End();
    std::vector<Color> targetPixels(64 * 64);
    target->GetData(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(targetPixels.data()), targetPixels.size() * 4));
    // The index is row * 64 + column: (8, 8) lies in the red block of 32 x 16, and (8, 40) is
    // below it.
    EXPECT_TRUE(near(targetPixels[8 * 64 + 8], red));
    EXPECT_TRUE(near(targetPixels[40 * 64 + 8], blue));

    // The target has to be unbound before it is drawn from: GL leaves undefined what sampling a
    // texture gives while it is also being drawn into.
    device.SetRenderTarget(nullptr);
    device.Clear(black);
    batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
    batch.Draw(target, Vector2{100, 200}, white);
    batch.End();
    // With the target at (100, 200), its pixel (8, 8) lands on (108, 208), (8, 40) below the block
    // on (108, 240), and (50, 8) right of the block on (150, 208). The 64 columns end at x = 163,
    // so 170 shows the window's own black.
    EXPECT_TRUE(near(window.pixel(108, 208), red));
    EXPECT_TRUE(near(window.pixel(108, 240), blue));
    EXPECT_TRUE(near(window.pixel(150, 208), blue));
    EXPECT_TRUE(near(window.pixel(170, 208), black));
}

// The backend's copy gives, pixel for pixel, what the opaque unshaded draw
// of the target at its own size gives: on the back buffer (rows the other
// way up) and into another target, at an offset.
TEST(GlBackend, ACopiedTargetIsThePictureOfTheTargetDrawnAtItsOwnSize)
{
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto source = std::make_shared<RenderTarget2D>(device, 40, 30);
    auto into = std::make_shared<RenderTarget2D>(device, 64, 64);
    std::vector<Color> pattern(8 * 6);
    // With i up to 47, red climbs to 235 and green falls to 114 without wrapping; blue wraps from
    // i = 7 on, where 287 becomes 31. Red alone already differs for each of the 48 texels, so a
    // shifted or mirrored copy cannot look like the right one.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = Color{static_cast<uint8_t>(i * 5), static_cast<uint8_t>(255 - i * 3), static_cast<uint8_t>(i * 41), 255};
    auto picture = window.texture(8, 6, pattern);
    SpriteBatch batch(device);
    device.SetRenderTarget(source);
    device.Clear(blue);
    batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), DepthStencilState::None(),
                RasterizerState::CullNone());
    // Each texel becomes 4 x 4 pixels. The blue left around the picture is uneven on purpose of
    // the checks: 3 columns on the left and 5 on the right, 2 rows above and 4 below, so a copy
    // turned over either way differs from the draw.
    batch.Draw(picture, Rectangle{3, 2, 32, 24}, white);
    batch.End();

    const auto back_buffer = [&] {
        std::vector<Color> pixels(960 * 600);
        device.GetBackBufferData(pixels);
        return pixels;
    };
    device.SetRenderTarget(nullptr);
    device.Clear(black);
    // At its own size each pixel samples the exact centre of a texel, so linear filtering mixes no
    // neighbours in and the result can be held to equality with a copy.
    batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), SamplerState::LinearClamp(), nullptr, RasterizerState::CullNone());
    batch.Draw(source, Rectangle{100, 200, 40, 30}, white);
    batch.End();
    const std::vector<Color> drawn = back_buffer();
    device.Clear(black);
    // A null destination is the back buffer, and (100, 200) is the top-left corner counted from
    // the top, the same place as in the draw above.
    device.backend().copy(*source, nullptr, 100, 200);
    const std::vector<Color> copied = back_buffer();
    size_t differing = 0;
    // All 576,000 pixels are compared, without the tolerance of `near`. Both pictures start from a
    // black clear, so a copy that wrote outside its 40 x 30 pixels would be counted too.
    for (size_t i = 0; i < drawn.size(); ++i) differing += !(drawn[i] == copied[i]);
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(near(copied[(200 + 29) * 960 + 100], blue)) << "the bottom row stays at the bottom";
    EXPECT_TRUE(near(copied[(200 + 2) * 960 + 103], pattern[0]));

    device.SetRenderTarget(into);
    device.Clear(black);
    device.backend().copy(*source, into.get(), 10, 20);
    std::vector<Color> target(64 * 64);
    into->GetData(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(target.data()), target.size() * 4));
    // The offset (10, 20) takes the picture's first pixel from (3, 2) to (13, 22). The source's
    // last row, 29, lands on row 49, and row 50 still has the black of the clear.
    EXPECT_TRUE(near(target[(20 + 2) * 64 + 10 + 3], pattern[0]));
    EXPECT_TRUE(near(target[(20 + 29) * 64 + 10], blue));
    EXPECT_TRUE(near(target[(20 + 30) * 64 + 10], black));
}

TEST(GlBackend, SettingPartOfATextureSendsOnlyThatPart)
{
    // A target's pixels come from draws its memory copy never saw: sending
    // the whole texture again for a part set would paint that copy's zeros
    // over the blue.
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto target = std::make_shared<RenderTarget2D>(device, 4, 4);
    device.SetRenderTarget(target);
    device.Clear(blue);
    device.SetRenderTarget(nullptr);
    const std::vector<Color> part{green, green, red, red};
    // Eight bytes are two colours. The first call sets texels (1, 1) and (2, 1) to green, the
    // second sets (2, 3) and (3, 3) to red, and both come before the target is next drawn.
    target->SetData(0, Rectangle{1, 1, 2, 1}, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(part.data()), 8));
    target->SetData(0, Rectangle{2, 3, 2, 1}, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(part.data() + 2), 8));

    device.Clear(black);
    SpriteBatch batch(device);
    batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
    batch.Draw(target, Rectangle{100, 200, 40, 40}, white);  // a texel is 10 pixels
    batch.End();
    // The point is the centre of texel (1, 1): 100 + 10 + 5 across and 200 + 10 + 5 down. In the
    // same way (125, 235) is texel (2, 3).
    EXPECT_TRUE(near(window.pixel(115, 215), green));
    EXPECT_TRUE(near(window.pixel(125, 215), green));
    EXPECT_TRUE(near(window.pixel(125, 235), red));
    EXPECT_TRUE(near(window.pixel(135, 235), red));
    // Outside the bounds of both parts, the pixels stay as drawn.
    EXPECT_TRUE(near(window.pixel(105, 205), blue));
    // The three blue points are texels (0, 0), (3, 0) and (0, 3). One rectangle around both parts
    // would span 1 to 3 each way, so they lie outside even that; the test says nothing of a texel
    // between the parts, such as (1, 2).
    EXPECT_TRUE(near(window.pixel(135, 205), blue));
    EXPECT_TRUE(near(window.pixel(105, 235), blue));
}

// The rectangle is x, y, width and height, so it keeps columns 10 to 39 and rows 20 to 59: (39,
// 59) is the last pixel inside. GL counts scissor rows from the bottom; a rectangle passed on
// unturned would keep rows 540 to 579 and miss the square of 100 pixels altogether.
TEST(GlBackend, TheScissorRectangleClipsWhenTheRasterizerAsks)
{
    GlWindow window(960, 600);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto scissor = std::make_shared<RasterizerState>();
    scissor->set_CullMode(CullMode::None);
    scissor->set_ScissorTestEnable(true);
    auto dot = window.texture(1, 1, {white});
    device.Clear(black);
    device.set_ScissorRectangle({10, 20, 30, 40});
    SpriteBatch batch(device);
    batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), nullptr, nullptr, scissor);
    batch.Draw(dot, Rectangle{0, 0, 100, 100}, white);
    batch.End();
    EXPECT_TRUE(near(window.pixel(15, 25), white));
    EXPECT_TRUE(near(window.pixel(39, 59), white));
    EXPECT_TRUE(near(window.pixel(5, 25), black));
    EXPECT_TRUE(near(window.pixel(15, 61), black));
    EXPECT_TRUE(near(window.pixel(41, 25), black));
}

// Draws once with the first pass of each technique of each known layout. Apart from the line at
// the end no pixels are checked: what counts is that no draw throws, and the trace names the
// shader and the technique that did. The index t is used for the effect and the layout alike, so
// both have to list their techniques in the same order.
TEST(GlBackend, EveryTechniqueOfTheKnownShadersDraws)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto dot = window.texture(1, 1, {white});
    auto quad = std::make_shared<VertexBuffer>(device, VertexKind::PositionTexture, 4, BufferUsage::WriteOnly);
    // Four corners of the whole clip space in strip order, bottom left, bottom right, top left,
    // top right, which make two triangles. The texture's v is 1 at the bottom because its rows
    // count from the top.
    const VertexPositionTexture corners[] = {{{-1, -1, 0}, {0, 1}}, {{1, -1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 0}}, {{1, 1, 0}, {1, 0}}};
    quad->SetData(std::span<const VertexPositionTexture>(corners));
    device.SetVertexBuffer(quad);
    device.set_RasterizerState(RasterizerState::CullNone());
    SpriteBatch batch(device);
    for (const ShaderLayout& layout : known_shader_layouts()) {
        auto effect = std::make_shared<Effect>(device, Array<uint8_t>{1}, std::string(layout.path));
        for (int32_t t = 0; t < effect->Techniques().Count(); ++t) {
            SCOPED_TRACE(std::string(layout.path) + " technique " + std::to_string(t));
            effect->set_CurrentTechnique(effect->Techniques()[t]);
            // A pass that keeps the vertex program already in place cannot draw by itself, so it
            // goes through the sprite batch, which brings one. The other passes are applied
            // directly and draw the quad set on the device above.
            if (layout.techniques[static_cast<size_t>(t)].passes[0].vertex == VertexProgram::keep) {
                batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), nullptr, nullptr, nullptr, effect);
                batch.Draw(dot, Rectangle{0, 0, 10, 10}, white);
                // A deferred batch draws at End, so that is the call that would throw, not Draw.
                EXPECT_NO_THROW(batch.End());
            } else {
                effect->Parameters()["Texture"]->SetValue(std::shared_ptr<Texture>(dot));
                effect->CurrentTechnique().pass(0).Apply();
                EXPECT_NO_THROW(device.DrawPrimitives(PrimitiveType::TriangleStrip, 0, 2));
            }
        }
    }
    // The effect's matrices are left at identity, so the positions are clip coordinates: the line
    // runs from the left edge to the right at half height, through (160, 100) in a window of 320 x
    // 200.
    BasicEffect basic(device);
    basic.set_VertexColorEnabled(true);
    basic.CurrentTechnique().pass(0).Apply();
    const VertexPositionColor line[] = {{{-1, 0, 0}, red}, {{1, 0, 0}, red}};
    device.DrawUserPrimitives(PrimitiveType::LineList, line, 0, 1);
    EXPECT_TRUE(near(window.pixel(160, 100), red));
}

TEST(GlBackend, OurProgramsForPaletteGammaFadeAndColour)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    SpriteBatch batch(device);
    // Draws the texture over 100 x 100 pixels with the effect and returns the colour in the
    // middle. The effect's parameters and technique have to be set before the call, as the draw is
    // done when it returns.
    const auto draw_with = [&](const std::shared_ptr<Effect>& effect, const std::shared_ptr<Texture2D>& texture) {
        device.Clear(black);
        batch.Begin(SpriteSortMode::Immediate, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, nullptr, effect);
        batch.Draw(texture, Rectangle{0, 0, 100, 100}, white);
        batch.End();
        return window.pixel(50, 50);
    };

    // Red channel 2 picks the third entry of a four-entry palette.
    auto palettize = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/palettize");
    // The entries on both sides of the third are black and white, so a lookup that is off by one
    // gives a colour far from the expected one.
    auto palette = window.texture(4, 1, {black, black, Color{10, 200, 30, 255}, white});
    palettize->Parameters()["Palette"]->SetValue(std::shared_ptr<Texture>(palette));
    palettize->Parameters()["PaletteRes"]->SetValue(Vector2{4, 1});
    EXPECT_TRUE(near(draw_with(palettize, window.texture(1, 1, {Color{2, 0, 0, 255}})), Color{10, 200, 30, 255}));

    auto post = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/post");
    post->set_CurrentTechnique(post->Techniques()[1]);
    // A gamma of 0.5 is used as the exponent: 64 / 255 is 0.251, its square root is 0.501, and
    // times 255 that is 128.
    post->Parameters()["Gamma"]->SetValue(0.5f);
    EXPECT_TRUE(near(draw_with(post, window.texture(1, 1, {Color{64, 64, 64, 255}})), Color{128, 128, 128, 255}));

    auto fade = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/stagefade");
    // A fade of 0.25 leaves three quarters of each channel: 200 becomes 150, 100 becomes 75 and 40
    // becomes 30.
    fade->Parameters()["FadeAmount"]->SetValue(0.25f);
    EXPECT_TRUE(near(draw_with(fade, window.texture(1, 1, {Color{200, 100, 40, 255}})), Color{150, 75, 30, 255}));

    auto simple = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/simpleeffect");
    simple->Parameters()["WorldViewProj"]->SetValue(Matrix::Identity());
    simple->Parameters()["Color"]->SetValue(Vector4{1, 0.5f, 0, 1});
    simple->Parameters()["Texture"]->SetValue(std::shared_ptr<Texture>(window.texture(1, 1, {white})));
    simple->CurrentTechnique().pass(0).Apply();
    // One triangle reaching to 3 on both axes covers the whole clip square, so any pixel of the
    // window will do for the check. Its texture coordinates are all (0, 0), which is enough for a
    // texture of one white pixel.
    const VertexPositionTexture triangle[] = {{{-1, -1, 0}, {0, 0}}, {{3, -1, 0}, {0, 0}}, {{-1, 3, 0}, {0, 0}}};
    device.Clear(black);
    // No sprite batch is involved in this draw, so the states its Begin would set are set by hand;
    // otherwise those of an earlier draw would apply.
    device.set_RasterizerState(RasterizerState::CullNone());
    device.set_BlendState(BlendState::Opaque());
    device.DrawUserPrimitives(PrimitiveType::TriangleList, triangle, 0, 1);
    EXPECT_TRUE(near(window.pixel(10, 10), Color{255, 128, 0, 255}));
}

TEST(GlBackend, TheSkewFillKeepsThePartBetweenItsSlantedEdges)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    SpriteBatch batch(device);
    auto skewFill = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/skewfill");
    auto dot = window.texture(1, 1, {white});
    // Draws the bar with the part between `from` and `to` filled, both as fractions of its width.
    // The clear removes the bar of the call before, so each picture stands alone.
    const auto fill = [&](float from, float to) {
        skewFill->Parameters()["Min"]->SetValue(from);
        skewFill->Parameters()["Max"]->SetValue(to);
        skewFill->Parameters()["Skew"]->SetValue(-0.5f);
        device.Clear(black);
        batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, nullptr, skewFill);
        batch.Draw(dot, Rectangle{0, 0, 200, 100}, white);
        batch.End();
    };
    // A skew of -0.5 of the 200-pixel width over the 100-pixel height: an
    // edge at 0.5 crosses x = 100 at mid-height, x = 150 - y on row y.
    fill(0, 0.5f);
    // Each entry is a point and whether it is filled. The edge x = 150 - y is at 140 on row 10, at
    // 100 on row 50 and at 60 on row 90, and the points lie 10 pixels to either side of it.
    for (const auto& [x, y, shown] : {std::tuple{130, 10, true}, {150, 10, false}, {90, 50, true}, {110, 50, false},
                                      {50, 90, true}, {70, 90, false}}) {
        SCOPED_TRACE("filled to 0.5 at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        EXPECT_TRUE(near(window.pixel(x, y), shown ? white : black));
    }
    // Slanted like the other edge, the one at 0 would be x = 50 - y and would cut off the corner
    // around (1, 1). A bound of 0 therefore has to count as no edge at all.
    EXPECT_TRUE(near(window.pixel(1, 1), white)) << "an edge at the border cuts no corner";
    fill(0.5f, 1);
    // The same edge now bounds the fill on its left, so the answers are the reverse of those
    // above.
    for (const auto& [x, y, shown] : {std::tuple{130, 10, false}, {160, 10, true}, {90, 50, false}, {110, 50, true},
                                      {50, 90, false}, {70, 90, true}}) {
        SCOPED_TRACE("filled from 0.5 at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        EXPECT_TRUE(near(window.pixel(x, y), shown ? white : black));
    }
    // A slanted edge at 1 would be x = 250 - y, which is 152 on row 98, and would cut this corner
    // off.
    EXPECT_TRUE(near(window.pixel(198, 98), white)) << "an edge at the border cuts no corner";
    EXPECT_TRUE(near(window.pixel(201, 50), black));
}

// What GL holds is changed only where a draw needs it otherwise: a program
// samples its own units only, a uniform is sent when its value changes, and
// a program made current again keeps the values it was sent.
TEST(GlBackend, ADrawChangesOnlyWhatItNeedsOtherwise)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    const auto& backend = dynamic_cast<const GlBackend&>(device.backend());
    SpriteBatch batch(device);
    auto redDot = window.texture(1, 1, {red});
    auto greenDot = window.texture(1, 1, {green});
    auto fade = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/stagefade");
    // Each draw gets its own x, so all seven stay visible and can be read together at the end. A
    // read-back between them would come between the counted draws.
    const auto draw = [&](const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Effect>& effect, int32_t x) {
        batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, nullptr, effect);
        batch.Draw(texture, Rectangle{x, 0, 20, 20}, white);
        batch.End();
    };
    device.Clear(black);
    fade->Parameters()["FadeAmount"]->SetValue(0.5f);
    draw(redDot, fade, 0);
    // The first draw has to set up the program, the texture and the uniforms. The counters keep
    // running, so what the second draw cost is the difference from this copy.
    const GlCounters first = backend.counters();
    draw(redDot, fade, 20);
    const GlCounters again = backend.counters();
    EXPECT_EQ(again.draws - first.draws, 1);
    EXPECT_EQ(again.textureBinds - first.textureBinds, 0);
    EXPECT_EQ(again.uniformSets - first.uniformSets, 0);
    EXPECT_EQ(again.programChanges - first.programChanges, 0);
    draw(greenDot, fade, 40);
    // The green dot has just taken the red one's place in the unit, so going back to red needs
    // exactly one bind. More would mean that units the program does not sample were bound as well.
    const int64_t binds = backend.counters().textureBinds;
    draw(redDot, fade, 60);
    EXPECT_EQ(backend.counters().textureBinds - binds, 1) << "the program samples one unit";

    // Fades of a quarter and a half again, with the sprite batch's own program between them.
    fade->Parameters()["FadeAmount"]->SetValue(0.25f);
    draw(redDot, fade, 80);
    draw(greenDot, nullptr, 100);
    // The value last sent to this program is 0.25, so 0.5 has to be sent again although an earlier
    // draw used it. If it were skipped, the square at x = 120 would show 191 instead of 128.
    fade->Parameters()["FadeAmount"]->SetValue(0.5f);
    draw(redDot, fade, 120);
    // The points are the middles of the squares, 10 pixels right of each x. A fade of 0.5 leaves
    // half of 255, which is 128 after rounding, and one of 0.25 leaves 191.
    for (const auto& [x, expected] : {std::pair{10, Color{128, 0, 0, 255}}, {30, Color{128, 0, 0, 255}},
                                      {50, Color{0, 128, 0, 255}}, {70, Color{128, 0, 0, 255}},
                                      {90, Color{191, 0, 0, 255}}, {110, green}, {130, Color{128, 0, 0, 255}}}) {
        SCOPED_TRACE("at x = " + std::to_string(x));
        EXPECT_TRUE(near(window.pixel(x, 10), expected));
    }
}

// The sprite batch's own draws of the same states and transform go out as
// one draw over up to four textures, each sprite in its place in the order
// drawn; a fifth texture, another state, or a texture whose content was
// stored since, starts the next draw.
TEST(GlBackend, SpritesOfUpToFourTexturesGoOutAsOneDrawInTheirOrder)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    const auto& backend = dynamic_cast<const GlBackend&>(device.backend());
    SpriteBatch batch(device);
    const Color yellow{255, 255, 0, 255};
    std::vector<std::shared_ptr<Texture2D>> dots;
    for (const Color colour : {red, green, blue, white, yellow}) dots.push_back(window.texture(1, 1, {colour}));
    const auto draw = [&](const std::shared_ptr<Texture2D>& texture, int32_t x, const std::shared_ptr<BlendState>& blend) {
        batch.Begin(SpriteSortMode::Deferred, blend, SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
        batch.Draw(texture, Rectangle{x, 0, 20, 20}, white);
        batch.End();
    };
    device.Clear(black);
    const int64_t before = backend.counters().draws;
    // Each overlaps the one before by half.
    for (size_t i = 0; i < 4; ++i) draw(dots[i], static_cast<int32_t>(i) * 10, BlendState::Opaque());
    // Still the first draw: a texture that already has one of the four places takes no new one,
    // and the states are the same.
    draw(dots[0], 60, BlendState::Opaque());  // a texture held already
    draw(dots[4], 90, BlendState::Opaque());  // the fifth
    // The blend state alone starts the third draw here. The red sprite below then joins it as its
    // second texture.
    draw(dots[1], 120, BlendState::AlphaBlend());
    auto changing = window.texture(1, 1, {red});
    draw(changing, 150, BlendState::AlphaBlend());
    const std::vector<Color> greenPixel{green};
    // The red sprite at 150 may still be held at this point and has to keep the content it was
    // drawn with. The same texture at 180 therefore goes into a fourth draw, and the two points
    // read red at 155 and green at 185.
    changing->SetData(0, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(greenPixel.data()), 4));
    draw(changing, 180, BlendState::AlphaBlend());
    // The first four sprites start at 0, 10, 20 and 30 and are 20 wide. At x = 15 red and green
    // overlap and the later green has to win, which holds only if the joined draw keeps their
    // order. White ends at 49, so 55 is black.
    for (const auto& [x, expected] : {std::pair{5, red}, {15, green}, {25, blue}, {35, white}, {55, black}, {65, red},
                                      {95, yellow}, {125, green}, {155, red}, {185, green}}) {
        SCOPED_TRACE("at x = " + std::to_string(x));
        EXPECT_TRUE(near(window.pixel(x, 10), expected));
    }
    // Read after the pixels, because the read-back is what sends the last held draw; before it,
    // the count would not include that one.
    EXPECT_EQ(backend.counters().draws - before, 4)
        << "the first four textures and the first again; the fifth; the other blend state; the stored content";
}

// Sprites, texts over a white pattern and skew fills, each under its own
// scissor, go out as one draw, in the window and in a target alike; the
// picture is the one each draw makes with its own program. A text over a
// pattern of colour, a second content of a texture, and another blend
// state each start the next draw.
TEST(GlBackend, SpritesTextsAndSkewFillsUnderTheirOwnScissorsGoOutAsOneDrawAndLookTheSame)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    auto& backend = dynamic_cast<GlBackend&>(device.backend());
    SpriteBatch batch(device);
    auto checker = window.texture(2, 2, {red, green, blue, white});
    auto whiteDot = window.texture(1, 1, {white});
    auto yellowDot = window.texture(1, 1, {Color{255, 255, 0, 255}});
    // One byte a pixel, from no coverage to full in steps of 85, so the text has both partly
    // covered and empty places to compare.
    auto coverage = std::make_shared<Texture2D>(device, 4, 1, false, SurfaceFormat::Alpha8);
    const std::vector<uint8_t> ramp{0, 85, 170, 255};
    coverage->SetData(0, std::span<const uint8_t>(ramp));
    auto text = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/text");
    auto skewFill = std::make_shared<Effect>(device, Array<uint8_t>{1}, "shader/skewfill");
    auto scissored = std::make_shared<RasterizerState>();
    scissored->set_CullMode(CullMode::None);
    scissored->set_ScissorTestEnable(true);
    auto target = std::make_shared<RenderTarget2D>(device, 320, 200);

    // Each element in a batch of its own, under its own scissor.
    const auto element = [&](const std::shared_ptr<Effect>& effect, const std::shared_ptr<Texture2D>& texture,
                             Rectangle where, std::optional<Rectangle> scissor, Color colour,
                             const std::shared_ptr<BlendState>& blend) {
        // The rectangle is set on the device before Begin, and a new one comes with each element
        // while the earlier ones may still be held. An element without a scissor gets the whole
        // window and a state that does not test it.
        device.set_ScissorRectangle(scissor.value_or(Rectangle{0, 0, 320, 200}));
        batch.Begin(SpriteSortMode::Deferred, blend, SamplerState::LinearClamp(), DepthStencilState::None(),
                    scissor ? scissored : RasterizerState::CullNone(), effect);
        batch.Draw(texture, where, colour);
        batch.End();
    };
    // Draws the same five elements each time and returns how many GL draws they took and the
    // window's picture afterwards. With `held` false the backend sends each one by itself, which
    // gives the reference picture. The switch goes back to true at the end, so the code after the
    // loop runs with draws held again.
    const auto scene = [&](bool intoTarget, bool held, const std::shared_ptr<Texture2D>& pattern) {
        backend.holdsDraws = held;
        device.SetRenderTarget(intoTarget ? target : nullptr);
        device.Clear(black);
        const int64_t before = backend.counters().draws;
        const auto alpha = BlendState::AlphaBlend();
        text->Parameters()["Text"]->SetValue(std::shared_ptr<Texture>(coverage));
        text->Parameters()["Pattern"]->SetValue(std::shared_ptr<Texture>(pattern));
        skewFill->Parameters()["Min"]->SetValue(0.0f);
        skewFill->Parameters()["Max"]->SetValue(0.5f);
        skewFill->Parameters()["Skew"]->SetValue(-0.5f);
        element(nullptr, checker, {0, 0, 100, 100}, std::nullopt, white, alpha);
        element(text, coverage, {100, 0, 160, 40}, Rectangle{110, 0, 130, 200}, Color{255, 128, 0, 255}, alpha);
        element(skewFill, whiteDot, {0, 100, 200, 100}, Rectangle{20, 110, 150, 80}, Color{0, 200, 255, 255}, alpha);
        element(nullptr, checker, {200, 60, 120, 140}, Rectangle{230, 90, 60, 200}, Color{255, 255, 255, 160}, alpha);
        element(nullptr, yellowDot, {260, 0, 40, 40}, Rectangle{270, 0, 20, 200}, white, alpha);
        // Reading the pixels sends what is held.
        std::vector<Color> targetPixels(320 * 200);
        // The read has to be from the place the elements were drawn to, the target or the window.
        // It has to come before the count, which otherwise would lack what is still held.
        if (intoTarget)
            target->GetData(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(targetPixels.data()), targetPixels.size() * 4));
        else
            window.pixel(0, 0);
        // Taken before the target is drawn onto the window, so that this extra draw is not
        // counted.
        const int64_t draws = backend.counters().draws - before;
        device.SetRenderTarget(nullptr);
        if (intoTarget) {
            // Opaque, at its own size and with point sampling, the target reaches the window
            // unchanged. Both kinds of scene can then be compared as pictures of the window.
            device.Clear(black);
            batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr,
                        RasterizerState::CullNone());
            batch.Draw(target, Vector2{0, 0}, white);
            batch.End();
        }
        const auto& p = device.PresentationParameters();
        std::vector<Color> picture(static_cast<size_t>(p.BackBufferWidth * p.BackBufferHeight));
        device.GetBackBufferData(picture);
        backend.holdsDraws = true;
        return std::pair{draws, picture};
    };
    // With a white pattern the five elements are one draw. With a yellow one the text needs its
    // own program, which splits them in three: the checker before it, the text, and the three
    // elements after it.
    for (const auto& [intoTarget, pattern, heldDraws] :
         {std::tuple{false, whiteDot, 1}, {true, whiteDot, 1}, {false, yellowDot, 3}}) {
        SCOPED_TRACE(std::string(intoTarget ? "into a target" : "into the window") +
                     (pattern == whiteDot ? ", a white pattern" : ", a yellow pattern"));
        const auto [held, heldPicture] = scene(intoTarget, true, pattern);
        const auto [alone, alonePicture] = scene(intoTarget, false, pattern);
        EXPECT_EQ(held, heldDraws);
        EXPECT_EQ(alone, 5);
        int32_t most = 0;
        size_t at = 0;
        // Finds the largest difference in a channel and the pixel it is at, so a failure can name
        // the place; the window is 320 wide, so the remainder is the column and the quotient the
        // row.
        for (size_t i = 0; i < heldPicture.size(); ++i) {
            const Color a = heldPicture[i], b = alonePicture[i];
            const int32_t off = std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
            if (off > most) most = off, at = i;
        }
        // A difference of one step is allowed, as the joined draw and the separate programs may
        // round differently.
        EXPECT_LE(most, 1) << "at " << at % 320 << ", " << at / 320;
        // The elements are there, each clipped by its own scissor.
        EXPECT_TRUE(near(heldPicture[10 * 320 + 10], red));
        // The text starts at x = 100 and its scissor at 110, so 105 is inside the text and has to
        // be cut.
        EXPECT_TRUE(near(heldPicture[20 * 320 + 105], black)) << "left of the text's scissor";
        EXPECT_TRUE(near(heldPicture[105 * 320 + 10], black)) << "above the fill's scissor";
        // The fill's rectangle starts at y = 100, which moves its slanted edge to x = 250 - y, or
        // 100 on row 150. Both 30 and 150 are within the scissor's columns, 20 to 169, so the edge
        // alone decides between them.
        EXPECT_TRUE(near(heldPicture[150 * 320 + 30], Color{0, 200, 255, 255}));
        EXPECT_TRUE(near(heldPicture[150 * 320 + 150], black)) << "past the fill's slanted edge";
        EXPECT_TRUE(near(heldPicture[20 * 320 + 265], black)) << "the yellow dot left of its scissor";
        EXPECT_TRUE(near(heldPicture[20 * 320 + 280], Color{255, 255, 0, 255}));
        EXPECT_TRUE(near(heldPicture[80 * 320 + 210], black)) << "the second checker above its scissor";
    }

    // A text drawn from a texture stored since the held draws sampled it
    // waits for them.
    text->Parameters()["Pattern"]->SetValue(std::shared_ptr<Texture>(whiteDot));
    const int64_t before = backend.counters().draws;
    device.Clear(black);
    element(text, coverage, {0, 0, 160, 40}, std::nullopt, white, BlendState::AlphaBlend());
    // The four texels are 40 pixels wide each, so x = 10 lies in the first, with coverage 0 before
    // the store and 255 after it. If the held text were sent only after the store, it would sample
    // the new content and row 20 would be white as well.
    coverage->SetData(0, std::span<const uint8_t>(std::vector<uint8_t>{255, 255, 255, 255}));
    element(text, coverage, {0, 40, 160, 40}, std::nullopt, white, BlendState::AlphaBlend());
    // Here the coverage is unchanged and only the blend state differs, which accounts for the
    // third draw.
    element(text, coverage, {0, 80, 160, 40}, std::nullopt, white, BlendState::Additive());
    EXPECT_TRUE(near(window.pixel(10, 20), black));
    EXPECT_TRUE(near(window.pixel(10, 60), white));
    EXPECT_TRUE(near(window.pixel(10, 100), white));
    EXPECT_EQ(backend.counters().draws - before, 3);
}

// A draw larger than the streamed buffers hold, and the draws after them
// past their end, each find their vertices and indices.
TEST(GlBackend, DrawsLargerThanTheStreamedBuffersAndTheOnesAfterThemDraw)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    SpriteBatch batch(device);
    auto dot = window.texture(1, 1, {white});
    auto redDot = window.texture(1, 1, {red});
    // 12,000 one-pixel sprites: 1.1 MiB of vertices, 281 KiB of indices.
    constexpr int32_t columns = 160, rows = 75;
    // 160 * 75 sprites have four vertices of 24 bytes each, 1,152,000 bytes, and six indices of 4
    // bytes each, 288,000 bytes. Three frames are drawn so that the large draw also starts from
    // where the frame before left the buffers.
    for (int32_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        device.Clear(black);
        batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
        // The sprites sit on even columns and rows, which leaves (1, 1) black. The last one is at
        // (159 * 2, 74 * 2) = (318, 148) and shows only if the end of the vertices and indices
        // arrived too.
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x) batch.Draw(dot, Rectangle{x * 2, y * 2, 1, 1}, white);
        batch.End();
        // Another batch with a different texture right after the large one, placed below its last
        // row, so nothing covers the red square if its vertices are looked up in the wrong place.
        batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
        batch.Draw(redDot, Rectangle{0, 160, 20, 20}, white);
        batch.End();
        EXPECT_TRUE(near(window.pixel(0, 0), white));
        EXPECT_TRUE(near(window.pixel(1, 1), black));
        EXPECT_TRUE(near(window.pixel(318, 148), white));
        EXPECT_TRUE(near(window.pixel(10, 170), red));
        device.Present();
    }
}

// GL unbinds what it deletes and hands its names out again: a texture or a
// target made after one went away is bound afresh, not taken for the one
// gone.
TEST(GlBackend, ATextureOrTargetMadeAfterOneWentAwayIsBoundAfresh)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    SpriteBatch batch(device);
    const auto draw = [&](const std::shared_ptr<Texture2D>& texture, int32_t x) {
        batch.Begin(SpriteSortMode::Deferred, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, RasterizerState::CullNone());
        batch.Draw(texture, Rectangle{x, 0, 20, 20}, white);
        batch.End();
    };
    device.Clear(black);
    auto gone = window.texture(1, 1, {red});
    draw(gone, 0);
    // The red sprite may still be held when its texture is disposed. The check at (10, 10) further
    // down wants it on the window all the same.
    gone->Dispose();
    // The new texture may be given the very name GL has just got back. A backend that still took
    // that name for bound would skip the bind, and the square would not come out green.
    draw(window.texture(1, 1, {green}), 20);
    EXPECT_TRUE(near(window.pixel(30, 10), green));

    auto goneTarget = std::make_shared<RenderTarget2D>(device, 8, 8);
    device.SetRenderTarget(goneTarget);
    device.Clear(blue);
    device.SetRenderTarget(nullptr);
    goneTarget->Dispose();
    // The same for targets: if the new one's framebuffer were mistaken for the one that went away,
    // its green clear would land on whatever is bound instead, such as the window.
    auto target = std::make_shared<RenderTarget2D>(device, 8, 8);
    device.SetRenderTarget(target);
    device.Clear(green);
    device.SetRenderTarget(nullptr);
    draw(target, 40);
    EXPECT_TRUE(near(window.pixel(50, 10), green));
    EXPECT_TRUE(near(window.pixel(10, 10), red));
    // The target's square ends at x = 59, so this point shows the window's own black unless the
    // green clear went astray.
    EXPECT_TRUE(near(window.pixel(70, 10), black)) << "the target's clear stayed in the target";
}

// The tick's input pumps SDL's events after the main loop's wait, and the
// window's poll at the next frame reads its events from that pump: one pump
// a frame. With no pump since its last poll, the window pumps itself.
// Each distinct state combination a draw meets joins the backend's record
// once: by value (a blend state made anew alike is the same), whatever the
// texture's content or place, and anew for another blend, sampler, texture
// kind or target format. Read after a read-back, which sends held sprites.
TEST(GlBackend, TheRecordOfStateCombinationsGrowsOnlyForOnesNotMetBefore)
{
    GlWindow window(320, 200);
    SKIP_OR_FAIL_WITHOUT(window.display);
    GraphicsDevice& device = window.device;
    const auto& backend = dynamic_cast<const GlBackend&>(device.backend());
    SpriteBatch batch(device);
    auto redDot = window.texture(1, 1, {red});
    auto greenDot = window.texture(1, 1, {green});
    auto wide = window.texture(3, 1, {red, green, blue});  // not a power of two
    auto target = std::make_shared<RenderTarget2D>(device, 16, 16);
    // Has the blend factors of Opaque but is another object, so a record that compared pointers
    // instead of values would count it as new.
    auto opaqueAlike = std::make_shared<BlendState>();
    opaqueAlike->set_ColorSourceBlend(Blend::One);
    opaqueAlike->set_AlphaSourceBlend(Blend::One);
    opaqueAlike->set_ColorDestinationBlend(Blend::Zero);
    opaqueAlike->set_AlphaDestinationBlend(Blend::Zero);
    const auto draw = [&](const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<BlendState>& blend,
                          const std::shared_ptr<SamplerState>& sampler, const std::shared_ptr<RenderTarget2D>& into,
                          int32_t x) {
        // Draws once into the target, or the window when `into` is null, then reads a pixel of the
        // window so that the draw is sent, and returns how many combinations the record has by
        // then.
        device.SetRenderTarget(into);
        batch.Begin(SpriteSortMode::Immediate, blend, sampler, DepthStencilState::None(), RasterizerState::CullNone());
        batch.Draw(texture, Rectangle{x, 0, 10, 10}, white);
        batch.End();
        device.SetRenderTarget(nullptr);
        window.pixel(0, 0);
        return static_cast<int64_t>(backend.draw_combinations().size());
    };
    const int64_t atStart = draw(redDot, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, 0);
    ASSERT_GE(atStart, 1);
    // The last entry belongs to the draw just made. It is looked at here, before further draws add
    // to the record.
    const DrawCombination& first = backend.draw_combinations().met().back();
    EXPECT_EQ(first.targetFormat, -1) << "the back buffer";
    EXPECT_EQ(first.colorDestination, static_cast<int32_t>(Blend::Zero));
    EXPECT_EQ(first.units[0].textureFormat, static_cast<int32_t>(SurfaceFormat::Color));
    EXPECT_EQ(first.units[0].filter, static_cast<int32_t>(TextureFilter::Point));

    struct Case {
        const char* what;
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<BlendState> blend;
        std::shared_ptr<SamplerState> sampler;
        std::shared_ptr<RenderTarget2D> into;
        int64_t grows;
    };
    // The last number is how many entries the draw adds to those of all the draws before it, so
    // the order of the rows matters: the target gives 1 the first time and 0 the second, though
    // with another texture.
    const Case cases[] = {
        {"the same draw elsewhere", redDot, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, 0},
        {"another texture of the same kind", greenDot, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, 0},
        {"a blend state made anew, alike", redDot, opaqueAlike, SamplerState::PointClamp(), nullptr, 0},
        {"another blend", redDot, BlendState::Additive(), SamplerState::PointClamp(), nullptr, 1},
        {"another sampler", redDot, BlendState::Opaque(), SamplerState::LinearClamp(), nullptr, 1},
        {"a texture whose sides are not powers of two", wide, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, 1},
        {"a render target", redDot, BlendState::Opaque(), SamplerState::PointClamp(), target, 1},
        {"the render target again", greenDot, BlendState::Opaque(), SamplerState::PointClamp(), target, 0},
        {"the first draw again", redDot, BlendState::Opaque(), SamplerState::PointClamp(), nullptr, 0},
    };
    int64_t before = atStart;
    int32_t x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The x moves on by 10 each time, from 20 to 100, to show that the place does not count.
        // In the target, 16 pixels wide, the squares at 80 and 90 fall outside, yet their states
        // are met all the same.
        const int64_t after = draw(c.texture, c.blend, c.sampler, c.into, x += 10);
        EXPECT_EQ(after - before, c.grows);
        before = after;
    }
    // The target's first draw was the last one to add an entry, so that entry is still at the end
    // and has the target's format where the window's has -1.
    EXPECT_EQ(backend.draw_combinations().met().back().targetFormat, static_cast<int32_t>(SurfaceFormat::Color));
}

TEST(SdlWindow, TheWindowReadsItsEventsFromTheInputsPumpAndPumpsWhenNobodyDid)
{
    XvfbDisplay display{640, 360, 24};
    SKIP_OR_FAIL_WITHOUT(display);
    SdlPlatform platform;
    // Counted only after the platform is made, so pumps during its creation do not matter. The
    // poll below finds no pump since then and has to do one itself.
    const uint64_t created = sdl_event_pump::pumps();
    EXPECT_FALSE(platform.poll_events().quitRequested);
    EXPECT_EQ(sdl_event_pump::pumps(), created + 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // This pump comes before the poll, so the poll has to report the quit from the queue and leave
    // the count as it is.
    sdl_event_pump::pump();  // the tick's input
    const uint64_t pumped = sdl_event_pump::pumps();
    EXPECT_TRUE(platform.poll_events().quitRequested);
    EXPECT_EQ(sdl_event_pump::pumps(), pumped);
}

TEST(SdlWindow, EventsNobodyReadsDoNotStayQueued)
{
    XvfbDisplay display{640, 360, 24};
    SKIP_OR_FAIL_WITHOUT(display);
    SdlPlatform platform;
    // Five kinds of event, 100 of each, none of which the test expects to be read by anyone. Left
    // in place they would pile up with each frame, and SDL drops new events once its queue is
    // full.
    for (const Uint32 type : {Uint32{SDL_MOUSEMOTION}, Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_FINGERMOTION},
                              Uint32{SDL_DROPFILE}, Uint32{SDL_USEREVENT}}) {
        SDL_Event event{};
        event.type = type;
        for (int i = 0; i < 100; ++i) SDL_PushEvent(&event);
    }
    platform.poll_events();
    SDL_Event left[1];
    // Peeking neither pumps nor removes events and returns how many it found, here at most one.
    // The range starts at the keymap event, above the types of window and key events, so those may
    // still be queued without failing the test.
    EXPECT_EQ(SDL_PeepEvents(left, 1, SDL_PEEKEVENT, SDL_KEYMAPCHANGED, SDL_LASTEVENT), 0);
}
