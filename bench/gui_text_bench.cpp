// A GUI frame of 100 cached texts on the recording device (ten with a shadow
// and an outline, five with an inline image) against as many textured quads
// through SpriteBatch::Draw; counters: quads, heap allocations a frame after
// warm-up, texts shaped in the timed frames. BM_TextRenderMiss renders a
// 40-character line at another of 512 sizes each time, so every glyph misses
// (rasterisations: 26 a render), BM_TextRenderScore a new six-figure score;
// both against HarfBuzz and FreeType shaping and rasterising the same text.
// Goals: a frame at most 4x, a miss 1.5x.
// Latest (medians of 5, a load of 9 to 10 on 15 cores): a frame 11.8 to
// 16.6 us against 3.28 to 4.54 us, 3.1x to 3.65x, but 3.9x to 4.7x under the
// heaviest load: it walks 100 nodes' records where the reference writes one
// stream of vertices; callgrind 150,900 instructions against 57,800; 0
// allocations, 265 quads, 0 shapings. A score 47.7 us against 67.6 us, 0.71x;
// a miss (medians of 3, a load of about 28) 146 us against 206 us, 0.71x.
#include "framework/data_folders.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "gui/gui_context.h"
#include "gui/gui_tree.h"
#include "gui/text_texture_cache.h"
#include "persistence/shader_proxy.h"
#include "persistence/texture_proxy.h"
#include "platform/text_rendering.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_data.h"
#include "support/alloc_counter.h"
#include "support/cached_assets.h"
#include "support/dejavu_fonts.h"
#include "support/temp_folder.h"
#include "support/text_reference.h"
#include "support/view_fixture.h"
#include "recorded_quads.h"
#include "reference_quads.h"

#include <benchmark/benchmark.h>

namespace {

const char* const faceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSansMono.ttf"};

class GuiTextBench final : public ViewFixture {
public:
    GuiTextBench()
    {
        for (const char* file : faceFiles) fontsInstalled &= dejavu::copy_into(folder.path().string(), file);
        platform::set_data_folder_for_tests(folder.path().string());
        text_texture_cache::flush();
        // A stopped cache clock: no text ages out however slowly a frame
        // runs (under callgrind, say), so every timed frame is a steady one.
        previousClock = text_texture_cache::clock;
        text_texture_cache::clock = [] { return int64_t{0}; };
        test_support::put_asset("blank", white_texture(1));
        test_support::put_asset("tex/icon", white_texture(16));
        auto sprite = std::make_shared<SpriteData>();
        sprite->size = {16, 16};
        SpriteData::Quad_s quad;
        quad.texture.set_Path(String("tex/icon"));
        quad.destinationRect = {0, 0, 16, 16};
        sprite->quadArray = Array<SpriteData::Quad_s>{quad};
        test_support::put_asset("sprites/icon", sprite);
        for (int32_t face = 0; face < 3; ++face) {
            auto entry = std::make_shared<MetaFont::LocalFont_s>();
            entry->ttfPath = faceFiles[face];
            entry->ttfPointSize = 20.0f + 14.0f * static_cast<float>(face);
            auto font = std::make_shared<MetaFont>();
            font->fontArray = {entry};
            test_support::put_asset("fonts/" + std::to_string(face), font);
        }
        // The text shader, declared like the view's own: its parameters only.
        auto textShader = std::make_shared<ShaderProxy>();
        textShader->effect = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{0x01, 0x02}, "shader/text");
        test_support::put_asset("shader/text", textShader);
        previousBatch = global_content::spriteBatch;
        global_content::spriteBatch = std::make_shared<fna::SpriteBatch>(graphics::get_Device());
        graphics::currentRenderRect = {0, 0, 1920, 1080};

        std::vector<std::shared_ptr<GuiNodeData>> texts;
        for (int32_t i = 0; i < 100; ++i) {
            auto text = std::make_shared<GuiTextData>();
            text->translate = false;
            text->text = "Text number " + std::to_string(i) + (i % 20 == 0 ? " [0]" : "");
            text->font = AssetRef_s<MetaFont>(String("fonts/" + std::to_string(i % 3)));
            text->textArea = {320, 48};
            text->position = {static_cast<float>((i % 5) * 380), static_cast<float>((i / 5) * 52)};
            if (i % 10 == 0) {
                auto shadow = std::make_shared<GuiTextData::TextFx>();
                auto outline = std::make_shared<GuiTextData::TextFx>();
                outline->outline = true;
                text->fxArray = {shadow, outline};
            }
            if (i % 20 == 0) {
                auto image = std::make_shared<GuiTextData::Insertable::Sprite>();
                image->spriteRef = AssetRef_s<SpriteData>(String("sprites/icon"));
                text->imageArray = {image};
            }
            texts.push_back(text);
        }
        layout = std::make_shared<GuiContainerData>();
        layout->childArray = Array<std::shared_ptr<GuiNodeData>>::from(texts);
    }
    ~GuiTextBench() override
    {
        text_texture_cache::flush();
        text_texture_cache::clock = previousClock;
        global_content::spriteBatch = previousBatch;
        platform::set_data_folder_for_tests(std::nullopt);
        test_support::drop_asset<ShaderProxy>("shader/text");
        test_support::drop_asset<TextureProxy>("blank");
        test_support::drop_asset<TextureProxy>("tex/icon");
        test_support::drop_asset<SpriteData>("sprites/icon");
        for (int32_t face = 0; face < 3; ++face) test_support::drop_asset<MetaFont>("fonts/" + std::to_string(face));
    }
    void TestBody() override {}

    void frame()
    {
        update_root(layout, tree);
        draw_root(*tree, true);
        backend->present();
    }
    int32_t quads() const { return recorded_quads(*backend); }

    void present() { backend->present(); }

    TempFolder folder{"kex_text_bench_"};
    bool fontsInstalled = true;
    std::shared_ptr<GuiContainerData> layout;
    std::shared_ptr<GuiNodeInstance> tree;
    std::shared_ptr<fna::SpriteBatch> previousBatch;
    std::function<int64_t()> previousClock;
};

// The timed frames on their own, so that callgrind can collect them alone
// (`--toggle-collect=*timed_text_frame*`, `*timed_reference_frame*`).
[[gnu::noinline]] void timed_text_frame(GuiTextBench& bench) { bench.frame(); }

void BM_GuiTextFrame(benchmark::State& state)
{
    GuiTextBench bench;
    if (!bench.fontsInstalled) {
        state.SkipWithError("the DejaVu fonts are not installed");
        return;
    }
    for (int32_t i = 0; i < 5; ++i) bench.frame();
    AllocationCounter counter;
    bench.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(counter.count());
    state.counters["quads_per_frame"] = bench.quads();
    const int64_t shaped = platform::textEngineCounters.shapings;
    for (auto _ : state) timed_text_frame(bench);
    state.counters["shapings_timed"] = static_cast<double>(platform::textEngineCounters.shapings - shaped);
}
BENCHMARK(BM_GuiTextFrame);

[[gnu::noinline]] void timed_reference_frame(GuiTextBench& bench, const std::shared_ptr<fna::Texture2D>& texture,
                                              int32_t quads)
{
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
    for (int32_t i = 0; i < quads; ++i)
        batch.Draw(texture, fna::Rectangle{(i % 5) * 380, (i / 5) * 52, 320, 48}, fna::Color{255, 255, 255, 255});
    batch.End();
    bench.present();
}

void BM_GuiTextReferenceQuads(benchmark::State& state)
{
    GuiTextBench bench;
    bench.frame();
    const int32_t quads = bench.quads();
    const auto texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 320, 48, false, fna::SurfaceFormat::Alpha8);
    for (auto _ : state) timed_reference_frame(bench, texture, quads);
    state.counters["quads_per_frame"] = quads;
}
BENCHMARK(BM_GuiTextReferenceQuads);

const std::string fortyCharacters = "The quick brown fox jumps over a lazy do";

// The face of a DejaVu file, or none with the benchmark skipped.
std::optional<platform::FontDefinition_s> installed_font(benchmark::State& state, const char* file)
{
    const std::optional<std::string> path = dejavu::installed(file);
    if (!path) {
        state.SkipWithError("the DejaVu fonts are not installed");
        return std::nullopt;
    }
    return platform::FontDefinition_s{String(*path), 0};
}

// The miss's point size, 24 down to 16 points in 1/64 steps (the line fits
// at each, so it is never shrunk and shaped again): the glyph cache keys its
// glyphs by size, and 512 sizes of the line's glyphs are far more than it
// keeps, so no size is still kept when it comes round again.
float miss_size(int64_t i) { return 24.0f - static_cast<float>(i % 512) / 64.0f; }

void BM_TextRenderMiss(benchmark::State& state)
{
    const std::optional<platform::FontDefinition_s> installed = installed_font(state, "DejaVuSans.ttf");
    if (!installed) return;
    const platform::FontDefinition_s& font = *installed;
    fna::Texture2D texture(fna::process_graphics_device(), 512, 64, false, fna::SurfaceFormat::Alpha8);
    const int64_t rasterised = platform::textEngineCounters.rasterisations;
    int64_t i = 0;
    for (auto _ : state)
        platform::render_text_to_texture(texture, fortyCharacters, font, "en", {512, 64}, miss_size(i++),
                                         TextFlagEnum::left, {});
    state.counters["rasterisations"] = benchmark::Counter(
        static_cast<double>(platform::textEngineCounters.rasterisations - rasterised), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextRenderMiss);

void BM_TextRenderReference(benchmark::State& state)
{
    const std::optional<platform::FontDefinition_s> installed = installed_font(state, "DejaVuSans.ttf");
    if (!installed) return;
    const platform::FontDefinition_s& font = *installed;
    int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(test_support::reference_text_pixels(fortyCharacters, font, {512, 64}, miss_size(i++)));
}
BENCHMARK(BM_TextRenderReference);

// A HUD score counting up: a new figure each time in the fixed-width face,
// right-aligned in 200 x 40 at 28 points, as the sample stage shows it.
std::string score_text(int64_t i)
{
    return std::to_string(100000 + (i * 37) % 900000);
}

void BM_TextRenderScore(benchmark::State& state)
{
    const std::optional<platform::FontDefinition_s> installed = installed_font(state, "DejaVuSansMono.ttf");
    if (!installed) return;
    const platform::FontDefinition_s& font = *installed;
    fna::Texture2D texture(fna::process_graphics_device(), 200, 40, false, fna::SurfaceFormat::Alpha8);
    int64_t i = 0;
    for (auto _ : state)
        platform::render_text_to_texture(texture, score_text(i++), font, "en", {200, 40}, 28.0f, TextFlagEnum::right, {});
}
BENCHMARK(BM_TextRenderScore);

void BM_TextRenderScoreReference(benchmark::State& state)
{
    const std::optional<platform::FontDefinition_s> installed = installed_font(state, "DejaVuSansMono.ttf");
    if (!installed) return;
    const platform::FontDefinition_s& font = *installed;
    int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(test_support::reference_text_pixels(score_text(i++), font, {200, 40}, 28.0f));
}
BENCHMARK(BM_TextRenderScoreReference);

}  // namespace
