// The GUI text node: what it shows, how it reaches the text cache and the
// text shader, its effects, inline images and the bitmap-font path.
#include "core/utils_log.h"
#include "framework/framework_recording_backend.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/blank_texture.h"
#include "gui/gui_context.h"
#include "gui/gui_text_instance.h"
#include "gui/text_atlas.h"
#include "platform/text_rendering.h"
#include "render/sprite_shader_bindings.h"
#include "schema/display_language.h"
#include "support/alloc_counter.h"
#include "gui_text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

namespace {

using Insertable = GuiTextData::Insertable;

class GuiTextNode : public GuiTextFixture {};

std::shared_ptr<GuiTextData::TextFx> text_fx(float blur, bool outline = false, Color_s color = Color_s::black)
{
    auto fx = std::make_shared<GuiTextData::TextFx>();
    fx->blur = blur;
    fx->outline = outline;
    fx->color = color;
    return fx;
}

std::shared_ptr<Insertable> sprite_image(const std::string& path)
{
    auto image = std::make_shared<Insertable::Sprite>();
    image->spriteRef = AssetRef_s<SpriteData>(String(path));
    return image;
}

TEST_F(GuiTextNode, ShowsItsOverrideUnchangedElseItsTranslatedText)
{
    auto data = text_node("BTN_BACK");
    auto node = std::static_pointer_cast<GuiTextInstance>(draw(data));
    EXPECT_EQ(node->get_LocalizedText(), "Back");
    // The override is spelled like a key on purpose: if it were translated, the result would be
    // "Back" again.
    node->_text = "BTN_BACK";
    EXPECT_EQ(node->get_LocalizedText(), "BTN_BACK");
    node->_text = nullptr;
    // With the override gone the node's own text counts again, and with translation off the key
    // itself is shown.
    data->translate = false;
    EXPECT_EQ(node->get_LocalizedText(), "BTN_BACK");
}

TEST_F(GuiTextNode, DrawsItsTextureThroughTheTextShader)
{
    auto data = text_node("BTN_BACK");
    data->position = {100, 50};
    data->color = Color_s(255, 0, 0, 128);
    mark();
    draw(data);
    const std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].left, 100);
    EXPECT_EQ(text[0].top, 50);
    // The quad covers the whole text box, not just the letters: 100 + 512 = 612 across and 50 + 64
    // = 114 down.
    EXPECT_EQ(text[0].right, 612);
    EXPECT_EQ(text[0].bottom, 114);
    EXPECT_EQ(text[0].color, (fna::Color{128, 0, 0, 128}));  // premultiplied
    EXPECT_EQ(text[0].texture->Format(), fna::SurfaceFormat::Alpha8);

    const std::vector<DrawSnapshot> textDraws = draws_of("shader/text");
    ASSERT_EQ(textDraws.size(), 1u);
    const DrawSnapshot& shown = textDraws[0];
    EXPECT_EQ(std::get<std::shared_ptr<fna::Texture>>(shown.parameters.at("Text")).get(), text[0].texture);
    // The node sets no pattern, so the shader gets the blank texture with a scale of 1 and no
    // offset.
    EXPECT_EQ(std::get<std::shared_ptr<fna::Texture>>(shown.parameters.at("Pattern")), blank_texture());
    EXPECT_EQ(std::get<fna::Vector2>(shown.parameters.at("PatternScale")), (fna::Vector2{1, 1}));
    EXPECT_EQ(std::get<fna::Vector2>(shown.parameters.at("PatternOffset")), (fna::Vector2{0, 0}));
    EXPECT_TRUE(shown.state.rasterizerState->ScissorTestEnable());
}

TEST_F(GuiTextNode, ASmoothTextKeepsItsExactCornerAndOthersSitOnWholePixels)
{
    for (const bool smooth : {true, false}) {
        auto data = text_node("BTN_BACK");
        data->position = {100.5f, 50.25f};
        data->smooth = smooth;
        mark();
        draw(data, {1.5f, 1.5f});
        const std::vector<BatchQuad> text = text_quads();
        ASSERT_EQ(text.size(), 1u) << smooth;
        // The position is scaled with the box: (100.5, 50.25) x 1.5.
        EXPECT_FLOAT_EQ(text[0].left, smooth ? 150.75f : 150.0f) << smooth;
        EXPECT_FLOAT_EQ(text[0].top, smooth ? 75.375f : 75.0f) << smooth;
        EXPECT_FLOAT_EQ(text[0].right - text[0].left, 768.0f) << smooth;
        EXPECT_FLOAT_EQ(text[0].bottom - text[0].top, 96.0f) << smooth;
    }
}

// Two texts of different sizes are drawn from one atlas page. Each one's pixels on the page are
// then compared with the same text rendered alone into a texture of exactly its size.
TEST_F(GuiTextNode, TextsSharingAPageGoOutInOneDrawShowingWhatTexturesOfTheirOwnWould)
{
    auto back = text_node("BTN_BACK");
    back->position = {100, 50};
    auto quit = text_node("", {256, 48});
    quit->translate = false;
    quit->text = "Quit";
    quit->position = {100, 200};
    mark();
    draw(GuiDrawFixture::container("texts", {back, quit}));
    std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 2u);
    // The batch can join quads into one draw only while the texture stays the same, so this count
    // depends on both texts lying on one page.
    EXPECT_EQ(draws_of("shader/text").size(), 1u);
    ASSERT_EQ(text[0].texture, text[1].texture);
    // Sorting by the top edge puts "Back" (50) before "Quit" (200), so the cases below don't
    // depend on the order of drawing.
    std::sort(text.begin(), text.end(), [](const BatchQuad& a, const BatchQuad& b) { return a.top < b.top; });
    EXPECT_EQ(text_atlas::page_count(), 1);

    const auto& page = static_cast<const fna::Texture2D&>(*text[0].texture);
    const std::span<const uint8_t> pixels = page.level_bytes(0);
    const auto flags = static_cast<TextFlagEnum>(static_cast<int32_t>(back->align) | static_cast<int32_t>(back->vAlign));
    struct Case {
        BatchQuad quad;
        std::string shown;
        IntVec2 size;
        Vec2 at;
    };
    for (const Case& c : {Case{text[0], "Back", {512, 64}, {100, 50}}, Case{text[1], "Quit", {256, 48}, {100, 200}}}) {
        EXPECT_EQ(c.quad.left, c.at.x);
        EXPECT_EQ(c.quad.top, c.at.y);
        EXPECT_EQ(c.quad.right - c.quad.left, c.size.x);
        EXPECT_EQ(c.quad.bottom - c.quad.top, c.size.y);
        // The reference is rendered with the same font, language, size, points and alignment flags
        // as the node uses at scale 1, so a pixel that differs comes from the atlas.
        fna::Texture2D own(fna::process_graphics_device(), c.size.x, c.size.y, false, fna::SurfaceFormat::Alpha8);
        ASSERT_TRUE(platform::render_text_to_texture(own, c.shown, font->FontDef(), "en", c.size, 32.0f, flags, {}));
        const std::span<const uint8_t> expected = own.level_bytes(0);
        // Texture coordinates are fractions of the page. Multiplying by the page size gives the
        // pixel where the text's area starts, and the far edge must lie exactly the text's size
        // beyond it.
        const int32_t x0 = static_cast<int32_t>(c.quad.u0 * static_cast<float>(page.Width()));
        const int32_t y0 = static_cast<int32_t>(c.quad.v0 * static_cast<float>(page.Height()));
        EXPECT_EQ(static_cast<int32_t>(c.quad.u1 * static_cast<float>(page.Width())) - x0, c.size.x);
        EXPECT_EQ(static_cast<int32_t>(c.quad.v1 * static_cast<float>(page.Height())) - y0, c.size.y);
        // The text's pixels, and a border repeating its edges, so linear
        // sampling reads what clamping its own texture would.
        const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y0 + y) * page.Width() + x0 + x]; };
        // Coordinates outside the text are clamped to its nearest edge pixel, so x = -1 reads
        // column 0. That is the value expected in the border on the page.
        const auto own_at = [&](int32_t x, int32_t y) {
            return expected[static_cast<size_t>(std::clamp(y, 0, c.size.y - 1)) * c.size.x + std::clamp(x, 0, c.size.x - 1)];
        };
        int32_t differing = 0;
        int32_t lit = 0;
        // The loops run from -1 up to and including the size, which takes in one border pixel on
        // each side, corners included.
        for (int32_t y = -1; y <= c.size.y; ++y)
            for (int32_t x = -1; x <= c.size.x; ++x) {
                differing += at(x, y) != own_at(x, y);
                lit += own_at(x, y) != 0;
            }
        EXPECT_EQ(differing, 0) << c.shown;
        // Two blank areas would also match, so this makes sure that letters were really rendered.
        EXPECT_GT(lit, 100) << c.shown;
    }
}

TEST_F(GuiTextNode, TheBatchRunsOnWithoutAnEffectAndWithTheNodesRasteriserState)
{
    auto data = text_node("BTN_BACK");
    auto node = draw(data);
    mark();
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    // The node is drawn inside a batch that the test began with CullNone and no effect. What the
    // batch is left with shows in the plain quad drawn straight after it, before End.
    node->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
    batch.Draw(blank_texture(), fna::Rectangle{0, 0, 4, 4}, fna::Color::White());
    batch.End();
    const DrawSnapshot& after = backend->draws.back();
    EXPECT_TRUE(after.effect.empty());
    // The effect is gone after the text but the clipping rasteriser state stays, so whatever
    // follows in the same batch is drawn with scissoring on.
    EXPECT_EQ(after.state.rasterizerState, GuiTextInstance::clipping_rasterizer_state().get());
    EXPECT_EQ(after.state.blendState, fna::BlendState::AlphaBlend().get());
}

// Texts in a row skip comparing the batch's settings while it runs under
// the Begin they last found right; one begun again in between, or the
// shader's parameters set elsewhere, must still be noticed.
TEST_F(GuiTextNode, ATextNoticesWhatChangedTheBatchOrItsShaderSinceTheTextBefore)
{
    auto back = text_node("BTN_BACK");
    auto quit = text_node("", {256, 48});
    quit->translate = false;
    quit->text = "Quit";
    quit->position = {0, 100};
    // Both trees are made and drawn once beforehand, so the cases below draw existing instances by
    // hand within one batch.
    auto first = draw(back);
    auto second = draw(quit);
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    const std::shared_ptr<fna::RasterizerState>& clipping = GuiTextInstance::clipping_rasterizer_state();
    const auto begin = [&](const std::shared_ptr<fna::SamplerState>& sampler,
                           const std::shared_ptr<fna::RasterizerState>& rasterizer, const fna::Matrix& transform) {
        batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), sampler, fna::DepthStencilState::None(),
                    rasterizer, nullptr, transform);
    };
    const auto begin_again = [&](const std::shared_ptr<fna::SamplerState>& sampler,
                                 const std::shared_ptr<fna::RasterizerState>& rasterizer, const fna::Matrix& transform) {
        // The sampler, rasteriser and transform are captured by value because the closure is
        // stored in the table and runs long after this call has returned. The batch and begin are
        // locals of the test and outlive it, so references do for them.
        return [&, sampler, rasterizer, transform] {
            batch.End();
            begin(sampler, rasterizer, transform);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"begun with another sampler", begin_again(fna::SamplerState::PointClamp(), clipping, fna::Matrix::Identity())},
        {"begun with another rasteriser", begin_again(fna::SamplerState::LinearClamp(), fna::RasterizerState::CullNone(),
                                                      fna::Matrix::Identity())},
        {"begun with a transform",
         begin_again(fna::SamplerState::LinearClamp(), clipping, fna::Matrix::CreateTranslation(5, 0, 0))},
        {"the pattern set elsewhere",
         [] {
             sprite_shader_bindings().text_Pattern.set_value(std::make_shared<fna::Texture2D>(
                 fna::process_graphics_device(), 1, 1, false, fna::SurfaceFormat::Color));
         }},
    };
    for (const Case& c : cases) {
        const size_t before = backend->draws.size();
        // Each case starts from CullNone, so the first text has to switch the batch to the
        // clipping state itself before the change in between is made.
        begin(fna::SamplerState::LinearClamp(), fna::RasterizerState::CullNone(), fna::Matrix::Identity());
        gui_context::init(batch);
        first->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
        c.between();
        second->draw(GuiNodeInstance::DrawingContext_s({0, 0}, 1.0f));
        batch.End();
        std::vector<DrawSnapshot> shown;
        // Only draws of this case are looked at, from the count taken before its Begin. Exactly
        // two are expected, the first text's and the second's, so shown[1] is the one drawn after
        // the change.
        for (size_t i = before; i < backend->draws.size(); ++i)
            if (backend->draws[i].effect == "shader/text") shown.push_back(backend->draws[i]);
        ASSERT_EQ(shown.size(), 2u) << c.what;
        const DrawSnapshot& after = shown[1];
        EXPECT_EQ(after.state.samplerStates[0], fna::SamplerState::LinearClamp().get()) << c.what;
        EXPECT_EQ(after.state.rasterizerState, clipping.get()) << c.what;
        // The second text must end up with the same transform as the first. In the translated
        // case, the 5 pixels set by the other Begin must not reach it.
        EXPECT_TRUE(after.state.shader.spriteTransform == shown[0].state.shader.spriteTransform) << c.what;
        EXPECT_EQ(std::get<std::shared_ptr<fna::Texture>>(after.parameters.at("Pattern")), blank_texture()) << c.what;
    }
}

TEST_F(GuiTextNode, AnUnchangedTextIsShapedAndRasterisedOnceWhateverTheFrames)
{
    auto data = text_node("BTN_BACK");
    auto node = std::static_pointer_cast<GuiTextInstance>(draw(data));
    // The counters are copied after the first draw, so the one shaping and rasterising that the
    // text needs is already included.
    const platform::TextEngineCounters before = platform::textEngineCounters;
    for (int frame = 0; frame < 3; ++frame) draw(data, {1, 1}, node);
    EXPECT_EQ(platform::textEngineCounters.shapings, before.shapings);
    EXPECT_EQ(platform::textEngineCounters.rasterisations, before.rasterisations);

    // A new text renders once, then hits again.
    node->_text = "Quit";
    draw(data, {1, 1}, node);
    draw(data, {1, 1}, node);
    // One more shaping for two draws: the first misses the cache with the new text and the second
    // finds it.
    EXPECT_EQ(platform::textEngineCounters.shapings, before.shapings + 1);
}

TEST_F(GuiTextNode, TheFontEntryFollowsTheLanguageAndItsTableFromOneDrawToTheNext)
{
    auto french = std::make_shared<MetaFont::LocalFont_s>();
    french->languageCodes = "fr";
    french->ttfPath = "Fonts/DejaVuSans.ttf";
    french->ttfPointSize = 20.0f;
    // The French entry comes first and the entry without language codes second, so the lookup
    // falls through to 32 points whenever French does not apply.
    font->fontArray = {french, font->fontArray[0]};
    auto data = text_node("BTN_BACK");
    // With translation off the text is the same in each language, so adding a table can change
    // only the choice of font.
    data->translate = false;
    std::shared_ptr<GuiNodeInstance> node;
    const auto drawn_points = [&] {
        // The flush leaves the cache with just the entry of this draw, so its first key is the one
        // to read. The instance is kept, so a font choice remembered in the node would show up
        // here.
        text_texture_cache::flush();
        draw(data, {1, 1}, node);
        EXPECT_EQ(text_texture_cache::cache.Count(), 1);
        const auto& [key, proxy] = *text_texture_cache::cache.begin();
        return key.pointSize;  // the square root of the points
    };
    node = draw(data);
    program::config->currentLanguage = "fr";
    // No "fr" table: the "en" font, until the table is added.
    EXPECT_EQ(drawn_points(), 5);
    root.add_texts("fr", {{"BTN_BACK", "Retour"}});
    EXPECT_EQ(drawn_points(), 4);
    program::config->currentLanguage = "en";
    EXPECT_EQ(drawn_points(), 5);
    {
        // Keep puts the former language back when the block ends. The check after the block relies
        // on that, as the setting itself stays "en" throughout.
        display_language::Keep kept;
        display_language::force(String("fr"));
        EXPECT_EQ(drawn_points(), 4);
    }
    EXPECT_EQ(drawn_points(), 5);
}

// The layout combines a plain text, one with effects and an inline image, and a bitmap text, so
// that each way of drawing takes part in the count.
TEST_F(GuiTextNode, ASteadyFrameOfTextsAllocatesNothing)
{
    add_texture("icon.png", 16, 16);
    add_sprite("icon", 16, 16, "icon.png");
    auto plain = text_node("BTN_BACK");
    auto styled = text_node("", {400, 64});
    styled->translate = false;
    styled->text = "go [0] now";
    styled->fxArray = {text_fx(2.0f), text_fx(1.0f, true)};
    styled->imageArray = {sprite_image("icon")};
    styled->position = {0, 100};
    auto bitmap = text_node("BTN_BACK", {200, 20}, "bitmap");
    bitmap->position = {0, 200};
    auto layout = GuiDrawFixture::container("texts", {plain, styled, bitmap});
    // The plain recorder (the fixture's snapshots allocate per draw), its
    // frames presented as the program presents them.
    auto* recorder = new fna::RecordingBackend();
    // The device takes ownership of the recorder. The raw pointer is kept only to present frames
    // and read commands, and is valid as long as this backend stays installed.
    graphics::get_Device().set_backend(std::unique_ptr<fna::GraphicsBackend>(recorder));
    // The fixture's recording backend has been replaced, so its pointer is cleared. Helpers that
    // read it, such as text_quads(), can't be used from here on.
    backend = nullptr;
    std::shared_ptr<GuiNodeInstance> tree;
    // These frames make the tree, fill the caches and let buffers grow to their working size, so
    // that the counted frame has nothing left to set up.
    for (int frame = 0; frame < 4; ++frame) {
        tree = draw(layout, {1, 1}, tree);
        recorder->present();
    }
    // Counting starts here and covers the update, the draw and the present of a single frame.
    AllocationCounter counter;
    draw(layout, {1, 1}, tree);
    recorder->present();
    EXPECT_EQ(counter.count(), 0u);
    // A frame that drew nothing would not allocate either, so this makes sure there was real work
    // in it.
    EXPECT_GT(recorder->presented_commands().size(), 3u);
}

TEST_F(GuiTextNode, TheLargerScaleSizesTheFontAndEachScaleItsSide)
{
    auto data = text_node("BTN_BACK");
    mark();
    draw(data, {2, 1});
    const std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 1u);
    // Each side follows its own scale: 512 x 2 = 1024 wide and 64 x 1 = 64 high. The font follows
    // the larger one, giving 64 points.
    EXPECT_EQ(text[0].right - text[0].left, 1024);
    EXPECT_EQ(text[0].bottom - text[0].top, 64);
    ASSERT_EQ(text_texture_cache::cache.Count(), 1);
    const auto& [key, proxy] = *text_texture_cache::cache.begin();
    EXPECT_EQ(key.pointSize, 8);  // sqrt(2 x 32)
    // The key holds the width relative to the point size and halved, not in pixels: 1024 / 64 =
    // 16, then 8.
    EXPECT_EQ(key.textureSize.x, 1024 / 64 / 2);
}

TEST_F(GuiTextNode, EffectsShareABudgetOf64SamplesButKeepFourEach)
{
    auto data = text_node("BTN_BACK");
    // 4 x blur: 64 + 60 + 4 = 128 samples asked, so k = 0.5: 32, 30 and 2 (made 4).
    data->fxArray = {text_fx(16.0f), text_fx(15.0f), text_fx(1.0f)};
    mark();
    draw(data);
    // The minimum of four is applied after the scaling, so the effects take 66 samples, slightly
    // more than the budget. The last quad is the text itself.
    EXPECT_EQ(text_quads().size(), 32u + 30u + 4u + 1u);
}

TEST_F(GuiTextNode, AnOutlineDrawsItsSamplesOnACircleInTheFullEffectColour)
{
    auto data = text_node("BTN_BACK");
    data->position = {100, 50};
    auto fx = text_fx(2.0f, true, Color_s(0, 0, 255, 255));
    // The distance moves the centre of the whole circle, here from (100, 50) to (103, 54). The
    // blur of 2 is the circle's radius.
    fx->distance = {3, 4};
    data->fxArray = {fx};
    mark();
    draw(data);
    const std::vector<BatchQuad> text = text_quads();
    // A blur of 2 asks for 4 x 2 = 8 samples, and the ninth quad is the text, drawn last so that
    // it lies on top of them.
    ASSERT_EQ(text.size(), 9u);
    for (int32_t i = 0; i < 8; ++i) {
        // Sine goes with x and cosine with y, so sample 0 lies straight below the centre at (103,
        // 56) and sample 2, a quarter turn on, to its right at (105, 54).
        const float angle = 6.28318530717958647692f * static_cast<float>(i) / 8.0f;
        EXPECT_NEAR(text[i].left, 103.0f + std::sin(angle) * 2.0f, 1e-3f) << i;
        EXPECT_NEAR(text[i].top, 54.0f + std::cos(angle) * 2.0f, 1e-3f) << i;
        // The samples of an outline don't share the colour among them; each one carries it in
        // full.
        EXPECT_EQ(text[i].color, (fna::Color{0, 0, 255, 255})) << i;
    }
}

TEST_F(GuiTextNode, NodeAlphaHidesTheTextAndEffectAlphaTheEffects)
{
    auto data = text_node("BTN_BACK");
    data->fxArray = {text_fx(2.0f, true)};
    data->color = Color_s(255, 255, 255, 0);
    mark();
    auto node = std::static_pointer_cast<GuiTextInstance>(draw(data));
    std::vector<BatchQuad> text = text_quads();
    ASSERT_EQ(text.size(), 9u);
    EXPECT_EQ(text[0].color, (fna::Color{0, 0, 0, 255}));
    // The node's alpha of 0 leaves the effect at full strength. The text's own quad is still sent
    // to the batch, but with all its components at zero.
    EXPECT_EQ(text[8].color, (fna::Color{0, 0, 0, 0}));

    data->color = Color_s::white;
    // This is the reverse case: the text is opaque and the alpha of _fxColor takes away all eight
    // effect samples, leaving one quad.
    node->_fxColor = Color_s(255, 255, 255, 0);
    mark();
    draw(data, {1, 1}, node);
    text = text_quads();
    ASSERT_EQ(text.size(), 1u);  // an effect whose samples are all zero draws nothing
    EXPECT_EQ(text[0].color, (fna::Color{255, 255, 255, 255}));
}

TEST_F(GuiTextNode, AMarkerShowsItsImageCentredWhereTheTextPutsIt)
{
    add_texture("icon.png", 16, 16);
    add_sprite("icon", 16, 16, "icon.png");
    auto data = text_node("", {400, 64});
    data->translate = false;
    data->text = "go [1] now";
    // There are two images but the marker names only index 1, so the number in brackets must be
    // used as the index and not the order of the markers.
    data->imageArray = {sprite_image("icon"), sprite_image("icon")};
    mark();
    auto node = std::static_pointer_cast<GuiTextInstance>(draw(data));
    ASSERT_EQ(node->_imgLocationList.Count(), 2);
    const Vec3 placed = node->_imgLocationList[1];
    // An x of -1 stands for an image that the text has no marker for.
    EXPECT_EQ(static_cast<Vec3>(node->_imgLocationList[0]).x, -1.0f);
    // Places are stored as fractions of the text box, with the image's width in z: 16 / 400 =
    // 0.04. The centre checks below multiply by 400 and 64 to get back to pixels.
    EXPECT_FLOAT_EQ(placed.z, 16.0f / 400.0f);
    const std::vector<BatchQuad> all = quads();
    ASSERT_EQ(all.size(), 2u);  // the text, then image 1
    const BatchQuad& image = all[1];
    // Sprites snap to whole pixels.
    EXPECT_NEAR((image.left + image.right) / 2, placed.x * 400.0f, 0.5f);
    EXPECT_NEAR((image.top + image.bottom) / 2, placed.y * 64.0f, 0.5f);
    EXPECT_NEAR(image.right - image.left, 16.0f, 1e-3f);

    // A marker for an image the node lacks draws nothing in its place.
    node->_text = "go [4] now";
    mark();
    draw(data, {1, 1}, node);
    // Index 4 is past the end of the two images, so only the text's quad is left. The marker must
    // not fail the draw or bring back the image shown before.
    EXPECT_EQ(quads().size(), 1u);
}

TEST_F(GuiTextNode, ChangingTheTextResetsTheImagePlacesAndRendersOnce)
{
    auto data = text_node("", {400, 64});
    data->translate = false;
    data->text = "a [0]";
    data->imageArray = {sprite_image("")};  // no sprite: 128 wide, drawn as nothing
    auto node = std::static_pointer_cast<GuiTextInstance>(draw(data));
    const float first = static_cast<Vec3>(node->_imgLocationList[0]).x;
    const int64_t before = platform::textEngineCounters.shapings;
    node->_text = "longer text [0]";
    draw(data, {1, 1}, node);
    // The marker now follows a longer run of letters, so a place that still had its old value
    // would fail here.
    EXPECT_GT(static_cast<Vec3>(node->_imgLocationList[0]).x, first);
    draw(data, {1, 1}, node);
    // Two draws follow the change but only the first shapes the text. Working out the image places
    // again must not cost a rendering of its own.
    EXPECT_EQ(platform::textEngineCounters.shapings, before + 1);
}

TEST_F(GuiTextNode, NothingIsDrawnForNoTextNoScaleOrAFontThatDoesNotOpen)
{
    auto data = text_node("", {512, 64});
    mark();
    draw(data);
    // A zero on one axis is enough to draw nothing, even though the larger scale, which sizes the
    // font, is 1.
    draw(text_node("BTN_BACK"), {0, 1});
    // The box is less than half a pixel wide, which leaves no whole pixel for a texture.
    draw(text_node("BTN_BACK", {0.4f, 64}));
    EXPECT_TRUE(quads().empty());

    auto broken = std::make_shared<MetaFont>();
    auto entry = std::make_shared<MetaFont::LocalFont_s>();
    entry->ttfPath = "Fonts/NoSuchFont.ttf";
    broken->fontArray = {entry};
    install("broken", broken);
    const int32_t lines = utils::logLineList.snapshot().Count();
    draw(text_node("BTN_BACK", {512, 64}, "broken"));
    // This is a new node with the same broken font. The log gains one line for the two draws, so
    // the failure has to be remembered outside the node.
    draw(text_node("BTN_BACK", {512, 64}, "broken"));
    EXPECT_TRUE(quads().empty());
    EXPECT_EQ(utils::logLineList.snapshot().Count(), lines + 1);
    // Neither the empty results nor the font that failed to open may leave an entry in the cache.
    EXPECT_EQ(text_texture_cache::cache.Count(), 0);
}

TEST_F(GuiTextNode, ABitmapTextWrapsAtItsBoxAndSitsOnItsBottom)
{
    auto data = text_node("", {90, 50}, "bitmap");
    data->translate = false;
    data->text = "abcdefgh ijkl";  // 64 + 32 wide at 8 a letter: two lines in 90
    data->wrap = true;
    data->vAlign = TextVAlignEnum::bottom;
    mark();
    draw(data);
    const std::vector<BatchQuad> letters = quads();
    // The string has 13 characters but only 12 letters are drawn, as the space at which the line
    // breaks gives no quad. So letters[8] is the 'i' that starts the second line.
    ASSERT_EQ(letters.size(), 12u);
    float bottom = 0;
    for (const BatchQuad& letter : letters) bottom = std::max(bottom, letter.bottom);
    // Two lines of 10 make a block 20 high. Aligned to the bottom of the 50 high box it starts at
    // 30, with the second line at 40.
    EXPECT_EQ(bottom, 50.0f);
    EXPECT_EQ(letters[8].top, 40.0f);  // "ijkl" on the second line
    EXPECT_EQ(letters[0].top, 30.0f);
}

TEST_F(GuiTextNode, ABitmapFontSkipsCharactersItCannotDraw)
{
    auto data = text_node("", {200, 50}, "bitmap");
    data->translate = false;
    data->text = "ab?c";
    mark();
    draw(data);
    // The font has no '?' and no default character to put in its place, so that character is left
    // out and the letters on both sides are still drawn.
    EXPECT_EQ(quads().size(), 3u);
}

TEST(GuiTextSplit, TheBitmapWrapNeverSplitsAWordNorAddsAnEmptyLine)
{
    std::vector<fna::Rectangle> bounds;
    std::vector<char32_t> characters{U' '};
    for (char32_t c = U'a'; c <= U'z'; ++c) characters.push_back(c);
    std::vector<fna::Vector3> kerning(characters.size(), {0, 8, 0});
    // All characters share one cell of the texture. That is enough here because the lines are only
    // measured and nothing is drawn.
    bounds.assign(characters.size(), {0, 0, 8, 10});  // also the cropping
    const auto texture = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), 8, 10, false,
                                                          fna::SurfaceFormat::Color);
    const fna::SpriteFont font(texture, bounds, bounds, characters, 10, 0.0f, kerning, std::nullopt);
    using Lines = std::vector<std::string>;
    // A width of 0 means no limit, so the text stays on one line.
    EXPECT_EQ(GuiTextInstance::split_text(font, "aaaa bbbb", 0.0f), (Lines{"aaaa bbbb"}));
    // Nine characters at 8 are 72 wide even with the space included, so the text fits and is left
    // whole.
    EXPECT_EQ(GuiTextInstance::split_text(font, "aaaa bbbb", 72.0f), (Lines{"aaaa bbbb"}));
    // The word is 96 wide in a width of 40 and has no space to break at. It stays in one piece,
    // with no empty line in front of it.
    EXPECT_EQ(GuiTextInstance::split_text(font, "aaaaaaaaaaaa", 40.0f), (Lines{"aaaaaaaaaaaa"}));
    // The letters of "aa bb" take 32, and "cc" would bring them to 48, over the limit of 40, so it
    // moves to the next line.
    EXPECT_EQ(GuiTextInstance::split_text(font, "aa bb cc", 40.0f), (Lines{"aa bb", "cc"}));  // spaces not counted
    EXPECT_EQ(GuiTextInstance::split_text(font, "aaaaaaaaaa bb", 40.0f), (Lines{"aaaaaaaaaa", "bb"}));
    // A word too long for any line still gets a line of its own when it comes second. Together
    // with the case before, this checks both sides of the break for a stray empty line.
    EXPECT_EQ(GuiTextInstance::split_text(font, "bb aaaaaaaaaa", 40.0f), (Lines{"bb", "aaaaaaaaaa"}));
}

}  // namespace
