// GUI texts per frame on the recording device: 100 text nodes in three
// DejaVu faces at 20 to 48 points, ten with two effects (a shadow and an
// outline), five with an inline image, drawn after warm-up (every text
// cached), next to a reference loop sending the same number of textured
// quads through SpriteBatch::Draw. The counters say how many quads a frame
// sends, how many heap allocations a frame makes after warm-up and how many
// texts were shaped in the timed frames (0: nothing is rendered again).
//
// The miss path: render_text_to_texture of a 40-character line into 512 x 64
// next to a reference shaping the same text with HarfBuzz and rasterising
// the same glyphs with FreeType into a buffer. Each iteration draws it at
// another size (24 down to 16 points, 512 sizes), so the glyph cache misses
// every glyph (the counter rasterisations: 26 a render, the line's glyphs);
// the figures below up to "a miss now misses" rendered the same text each
// time, whose glyphs the cache answered once it had them.
// A miss now misses (medians of CPU time over 3 repetitions, a shared
// machine at a load of about 28 on 15 cores): 146 us against the
// reference's 206 us, 0.71x, within the goal of 1.5x.
//
// Goals: a frame at most 4x the reference, the miss path at most 1.5x its
// reference. Figures (medians of CPU time over 3 repetitions, a machine at a
// load of about 22 on 8 cores): a frame 97.5 us with 0 allocations, 265
// quads and 0 shapings, the reference 2.2 us: about 43x, far from the goal;
// the miss path 152 us against 138 us, 1.10x, within it.
//
// Callgrind (the cache clock stopped, see below; the timed loop only): a
// frame 632,700 instructions at first. Of these the font look-up was
// 200,000: each text chose its font entry for the shown language twice
// (once for the file, once for the point size), each choice reading the
// root content's tables under their locks; it now chooses once, and a frame
// is 561,000 instructions against the reference's 58,100 (9.7x in
// instructions; timed 83.4 us against 3.6 us, 23x, at a load of about 11).
// What is left: the two batch restarts around each text (text_batch, 200 a
// frame, some 210,000 instructions: each ends the batch, sets the device's
// four states, applies the shader's pass and sends one draw), the cache
// look-up hashing the text and the font's full path (57,000), and the
// effects' samples (70,000, real quads). The goal is out of reach while each
// text is a draw of its own texture: the reference sends its 265 quads as
// one draw of one texture. Texts drawn one after another could share one
// restart (the text shader samples the batch's own texture, so only the
// pattern's parameters tie a text to its restart), which saves about a
// fifth of the frame; reaching 4x would take the cached texts in one shared
// texture (an atlas), so that a frame's texts go out as one draw.
//
// Timed again after the GUI's colour shortcuts (a node's colour by white,
// premultiplying an opaque colour), at a load of about 11 (medians of 3):
// 69.1 us against 4.26 us, 16.2x.
//
// Measured again before the atlas (load about 11): 79.5 us against 4.44 us,
// 17.9x; callgrind (`--toggle-collect=*timed_text_frame*` and
// `*timed_reference_frame*`, the reference's vertex growth left out) 546,000
// instructions a frame against 59,200 (9.2x). Of the frame: the two batch
// restarts around each text 208,000 (each End sent that text's draw: the
// device's four states, the orthographic matrix, the effect pass, 105 draws
// a frame), the font entry's choice 65,600, the effects' samples 70,000,
// the cache look-up 57,000 (a key of two texts built and both hashed), the
// shader's parameters 23,000. The texture switches were what tied each text
// to its restarts: the text shader's "Text" is the texture drawn, so a text
// from another texture must go out before the next one's parameters.
//
// Now cached texts share atlas pages (gui/text_atlas.h), the sprite batch
// switches its effect without a restart (SpriteBatch::SetEffect: what was
// queued under one effect leaves only when a sprite under another follows),
// text_batch restarts only for other settings or parameters, and a text
// node keeps its last request (text_texture_cache::Request), so an
// unchanged text finds its entry without a key. The frame's texts go out in
// about 11 draws (runs broken by the five inline images) instead of 105.
// Figures (medians of 3): a frame 48.7 us against 4.36 us, 11.2x, at a load
// of about 13; with the text shader's effect and the textures no longer
// copied per text, 39.8 us against 4.17 us (9.6x) and 43.0 us against
// 3.55 us (12.1x) in two runs at a load of about 5; 0 allocations, 265 quads
// and 0 shapings a frame. Callgrind 339,100 instructions a frame against
// 59,750 (5.7x). The miss path 155.7 us against 160.9 us, 0.97x (220 us
// against 213 us, 1.03x, at a load of 13), within its goal: a miss renders
// into the staging buffer and copies the text with its border into its page.
//
// What was left of the frame then (callgrind): the font entry's choice
// (each text read the root content's tables under their locks to learn
// whether the shown language has a table), the effects' samples (with their
// sines and powers), text_batch::begin, the quads, the cache's hit and the
// images' sprites. The goal of 4x was not reached.
//
// Counting instructions a frame: callgrind's totals divided by the calls of
// the timed function that the caller's record lists (`calls=` under
// `cfn=...timed_text_frame`), the first three calls (still growing the
// recorder's frames) left out; a run of one iteration
// (--benchmark_min_time=0.000000001) gives the same figure. The counts
// above came from that division with the first calls in.
//
// Then the text tables said when they change: every fill and replacement
// goes through LocalizationData's setters, which move the asset cache's
// version, and each text node remembers its font asset, entry and file
// while that version, the font reference's path and the shown language stay
// (no asset reference resolved, no lock, no table read a frame); the
// effects' samples (places and colours) are worked out again only when the
// effects, their colour or the font scale change; text_batch::begin finds
// each shader parameter once. Callgrind, a steady frame: 313,100
// instructions before, 243,700 with the font choice remembered, 204,900
// with the samples and the parameters too, against the reference's 58,400
// (3.5x in instructions, from 5.4x). Timed (medians of 5, a load of 5 to
// 6 on 15 cores, the other helpers building): before, 26.3 us against
// 3.41 us (7.7x); now 16.0 us against 4.08 us (3.9x) in the quietest run,
// and 23.9 to 24.4 us against 4.49 to 4.66 us (5.1x to 5.4x) in the others
// (pinned to one core: 23.9 against 4.79, 29.1 against 4.59; at a load of
// 9, 20.9 against 4.38, 4.8x). So the goal
// of 4x is reached only on a quiet core. 0 allocations, 265 quads and 0
// shapings a frame throughout.
//
// What was left of the frame then (callgrind, a frame): the quads' vertices
// (push_source, 46,000, 265 quads, as in the reference), text_batch::begin
// 38,000 (the batch's settings compared on every text, the transform matrix
// alone 66 instructions: a begin count on the sprite batch would let an
// unchanged run skip it), the effects' quads 38,000, the cache's hit
// 17,000 (the request compared, the clock read through its std::function),
// the images 16,000 and the effect switches with their draws 29,000. The
// timed ratio stays above the instruction ratio (the nodes' scattered
// records, shared pointers' atomic counts).
//
// Then each Begin of a sprite batch took a stamp no other Begin takes
// (SpriteBatch::BeginStamp), so text_batch::begin compares the batch's
// settings only when the batch runs under another Begin than the one the
// last text found right, and finds the text shader's parameters once per
// loaded shader (it still reads their values: whoever set them meanwhile is
// noticed); a text's quad and its effects' samples go out through
// SpriteBatch::DrawCopies (one source rectangle at many places, its
// texture coordinates worked out once); and a run of texts moves no
// reference count: SetEffect back to the effect of the queued sprites
// keeps it, the node draws its own text in place instead of a copy, the
// batch leaves the states and the texture the device holds already. Callgrind,
// a steady frame: 204,900 instructions before, 180,800 with the begin
// stamp, 159,700 with the copies, 150,900 with the counts left alone,
// against the reference's 57,800 (2.6x, from 3.5x). The reference's
// instructions include the recorder copying its one large draw (25 KB of
// vertices) with a string move that callgrind counts per byte and the
// machine does in far less time, so the timed ratio stays above the
// instruction ratio. Timed (medians of 5, a load of 9 to 10 on 15 cores):
// before, 23.4 us against 4.05 us (5.8x); now 11.8 us against 3.28 us
// (3.6x) and 12.3 against 3.91 (3.1x) in the quietest runs, 13.5 against
// 3.92 (3.5x) and 16.6 against 4.54 (3.65x) in others, and 16.3 to 19.1
// against 3.8 to 4.2 (3.9x to 4.7x) while the other helpers were building
// (pinned to one core: 15.9 to 19.1 against 3.94 to 4.04). The text frame
// suffers more from a loaded machine than the reference: it walks 100
// nodes' records where the reference writes one stream of vertices. So the
// goal of 4x holds, with a margin on a quieter machine, and is passed only
// under the heaviest load. 0 allocations, 265 quads and 0 shapings a frame
// throughout. The miss path
// in the same runs: 106.8 us against 137.8 us (0.77x), 119.4 against 186.7
// (0.64x).
//
// What is left of the frame (callgrind, a frame of 150,900): the quads'
// vertices (DrawCopies, 29,700 on its own), the dozen draws a frame (the
// five inline images each break the run of texts twice: some 12,000 with
// the recorder's copies), the cache's hit (14,400: the request compared,
// the clock read through its std::function), text_batch::begin and end
// (16,000, the frame's one restart and its draw among them), the GUI
// tree's update (7,800) and the nodes' draws around the texts (15,600), and
// the text node's own steps (the font entry's check 5,300, the image
// places 4,100, the effects' places, the pattern).
//
// The miss path, shaping: each shape made a HarfBuzz font from the FreeType
// face (so a fresh HarfBuzz face, its tables loaded and a shape plan made
// again) and a buffer. Shaping now keeps, per thread, one HarfBuzz font per
// face (told of the face's size at each call: hb_ft_font_changed) and one
// buffer, and hb_shape finds the face's cached plan for the script,
// language and direction. The reference makes its own font and buffer per
// text, as before. BM_TextRenderMiss: 144.1 us against 142.4 us (1.01x)
// before, 98.8 us against 132.1 us (0.75x) after (medians of 5, a load of
// about 10; 132.1 against 169.5, 0.78x, and 173.6 against 229.8, 0.76x, in
// later runs). A HUD score
// counting up (BM_TextRenderScore: a new six-figure text each time in
// DejaVu Sans Mono, right-aligned in 200 x 40 at 28 points): 71.2 us against
// 74.5 us before, 47.7 us against 67.6 us after (0.71x); callgrind 748,000
// instructions a render before (shaping 255,000 of them), 500,000 after
// (shaping 8,200). What is left of a changed text is FreeType: loading the
// glyphs runs the font's hinting programs (TT_RunIns, 329,000 of the
// 500,000) and rasterises them; a cache of rendered glyphs per face, size
// and glyph would take most of it, if the hinted bitmaps are shown not to
// depend on the glyphs loaded before them.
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
