// CPU cost per sprite of the sprite batch on the recording backend as the
// headless program runs it (queue, four vertices, one draw per run of a
// texture; the backend records each draw, not its vertices), next to a plain
// loop that writes the same four vertices per sprite
// into a preallocated array: the ratio of the two, run side by side, is the
// figure to watch (the budget is 2x). 10,000 sprites a frame, 100 of them of
// a second texture, as a busy GUI frame might have.

#include "framework/framework_recording_backend.h"
#include "framework/framework_sprite_batch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t spritesPerFrame = 10000;

float x_of(int32_t i)
{
    return static_cast<float>(i % 800);
}

float y_of(int32_t i)
{
    return static_cast<float>(i / 800 * 4);
}

void BM_SpriteBatch_Draw(benchmark::State& state)
{
    auto* backend = new fna::RecordingBackend(false);
    fna::GraphicsDevice device{std::unique_ptr<fna::GraphicsBackend>(backend)};
    auto a = std::make_shared<fna::Texture2D>(device, 16, 16, false, fna::SurfaceFormat::Color);
    auto b = std::make_shared<fna::Texture2D>(device, 16, 16, false, fna::SurfaceFormat::Color);
    fna::SpriteBatch batch(device);
    const fna::Color tint{255, 200, 100, 255};
    for (auto _ : state) {
        batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                    fna::DepthStencilState::None(), fna::RasterizerState::CullNone());
        for (int32_t i = 0; i < spritesPerFrame; ++i) batch.Draw(i % 100 == 99 ? b : a, fna::Vector2{x_of(i), y_of(i)}, tint);
        batch.End();
        device.Present();
    }
    state.SetItemsProcessed(state.iterations() * spritesPerFrame);
}
BENCHMARK(BM_SpriteBatch_Draw);

void BM_SpriteBatch_PlainVertexLoop(benchmark::State& state)
{
    std::vector<fna::VertexPositionColorTexture> vertices(static_cast<size_t>(spritesPerFrame) * 4);
    const fna::Color tint{255, 200, 100, 255};
    constexpr float cornerX[4] = {0, 1, 0, 1};
    constexpr float cornerY[4] = {0, 0, 1, 1};
    for (auto _ : state) {
        for (int32_t i = 0; i < spritesPerFrame; ++i) {
            fna::VertexPositionColorTexture* v = vertices.data() + static_cast<size_t>(i) * 4;
            for (int32_t k = 0; k < 4; ++k) {
                v[k].Position = {x_of(i) + cornerX[k] * 16, y_of(i) + cornerY[k] * 16, 0};
                v[k].Color = tint;
                v[k].TextureCoordinate = {cornerX[k], cornerY[k]};
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * spritesPerFrame);
}
BENCHMARK(BM_SpriteBatch_PlainVertexLoop);

}  // namespace
