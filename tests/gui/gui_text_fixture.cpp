/*
 * Builds the fonts, text table and empty cache that the text tests start from, then draws node
 * trees and picks out the quads that went through the text shader. SetUp has to run first, since
 * it installs the assets that text_node refers to by name. A test then usually calls mark, draw
 * and text_quads in that order, because text_quads reads from the draw index the mark left.
 * TearDown empties the cache and drops the data folder override.
 */
#include "gui_text_fixture.h"

#include "framework/data_folders.h"
#include "framework/global_content.h"
#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "persistence/sprite_font_proxy.h"
#include "support/dejavu_fonts.h"
#include "support/temp_folder.h"

std::string GuiTextFixture::data_folder()
{
    // Both statics are set on the first call and kept for the process, so the font is copied once.
    // A failed copy is remembered too and gives an empty string on each call, which SetUp turns
    // into a skip or a failure.
    static TempFolder folder("kex_text_data_");
    static const bool copied = dejavu::copy_into(folder.path().string(), "DejaVuSans.ttf");
    return copied ? folder.path().string() : std::string();
}

void GuiTextFixture::SetUp()
{
    const std::string folder = data_folder();
    SKIP_OR_FAIL_WITHOUT_FONTS(!folder.empty());
    platform::set_data_folder_for_tests(folder);
    // Tests count cache entries, so textures left by an earlier test must be gone.
    text_texture_cache::flush();
    auto entry = std::make_shared<MetaFont::LocalFont_s>();
    entry->ttfPath = "Fonts/DejaVuSans.ttf";
    entry->ttfPointSize = 32.0f;
    font->fontArray = {entry};
    install("font", font);

    std::vector<fna::Rectangle> bounds;
    std::vector<fna::Rectangle> cropping;
    std::vector<char32_t> characters;
    std::vector<fna::Vector3> kerning;
    characters.push_back(U' ');
    for (char32_t c = U'a'; c <= U'z'; ++c) characters.push_back(c);
    // Glyphs stand side by side in one row of 27 cells, each 8 wide: 'b' has index 2 and starts at
    // x = 16. The kerning of 0, 8, 0 makes each character advance exactly 8, so widths can be
    // worked out by counting characters.
    for (size_t i = 0; i < characters.size(); ++i) {
        bounds.push_back({static_cast<int32_t>(i) * 8, 0, 8, 10});
        cropping.push_back({0, 0, 8, 10});
        kerning.push_back({0.0f, 8.0f, 0.0f});
    }
    const auto glyphs = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), 8 * 27, 10, false,
                                                         fna::SurfaceFormat::Color);
    bitmapFont = std::make_shared<fna::SpriteFont>(glyphs, bounds, cropping, characters, 10, 0.0f, kerning, std::nullopt);
    auto proxy = std::make_shared<SpriteFontProxy>();
    proxy->spriteFont = bitmapFont;
    install("bitmapfont", proxy);
    auto bitmap = std::make_shared<MetaFont>();
    bitmap->spritefont = AssetRef_s<SpriteFontProxy>(String("bitmapfont"));
    install("bitmap", bitmap);
    root.add_texts("en", {{"BTN_BACK", "Back"}});
}

void GuiTextFixture::TearDown()
{
    text_texture_cache::flush();
    platform::set_data_folder_for_tests(std::nullopt);
}

std::shared_ptr<GuiTextData> GuiTextFixture::text_node(const std::string& text, Vec2 area, const std::string& fontPath)
{
    auto node = std::make_shared<GuiTextData>();
    node->text = text;
    node->textArea = area;
    node->font = AssetRef_s<MetaFont>(String(fontPath));
    return node;
}

// The batch is deferred, so the quads reach the backend at End and can be read only after this
// returns. If the node throws, End is not reached and the caller has to close the batch.
std::shared_ptr<GuiNodeInstance> GuiTextFixture::draw(const std::shared_ptr<GuiNodeData>& data, Vec2 scale,
                                                      std::shared_ptr<GuiNodeInstance> instance, Vec2 position)
{
    update_root(data, instance);
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    gui_context::init(batch);
    instance->draw(GuiNodeInstance::DrawingContext_s(position, scale));
    batch.End();
    return instance;
}

std::vector<BatchQuad> GuiTextFixture::text_quads() const
{
    std::vector<BatchQuad> found;
    size_t quad = 0;
    const std::vector<BatchQuad> all = quads();
    for (size_t i = firstDraw; i < backend->draws.size(); ++i) {
        const auto& command = backend->recorder.commands()[backend->draws[i].command];
        if (command.vertexKind != fna::VertexKind::PositionColorTexture) continue;
        const size_t count = backend->recorder.vertices_of<fna::VertexPositionColorTexture>(command).size() / 4;
        // The running quad index also advances over draws of other effects, to stay in step with
        // quads(). With a sprite draw of 2 quads followed by a text draw of 3, the text's quads
        // are all[2] to all[4].
        for (size_t q = 0; q < count; ++q, ++quad)
            if (backend->draws[i].effect == "shader/text") found.push_back(all[quad]);
    }
    return found;
}
