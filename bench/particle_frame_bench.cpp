// CPU cost of a gameplay frame full of particles on the recording device:
// both view pools full (1,024 particles of the four motions, filled again
// every 100 frames outside the timing), stepped, culled, listed and drawn,
// with three hit feedbacks a frame. Reference: the four vertices of the same
// 1,024 quads written into a preallocated array. Goal: at most 10x (compare
// within one run); a steady frame allocates nothing
// (tests/render/particle_frame_allocation_test.cpp).
// BM_ParticleFrame_NoMotions: every particle only drifting.
// Latest (release build, four runs at a load of 1 to 4): 20.9x to 21.2x,
// 0.90 M instructions a frame (about 876 a particle: stepping 260, culling
// and listing 155, drawing 410, spawns 80); without motions 40.5 us against
// 56.7 us (15.2x against 21.2x, the reference 2.7 us). Unmet: it needs the
// particles' hot state in a compact pool-wide layout.
#include "framework/framework_vertices.h"
#include "support/particle_frame_scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t quadCount = 2 * AnimatedParticlesManager::standardSize;

// The motions carry particles out of the frame as it runs (the still ones
// drift, leaves off the plane fall for ever): after 5,000 frames a third of
// them are culled and no longer drawn. The pools are filled again this
// often, outside the timing, so every timed frame draws nearly all of them.
constexpr int32_t framesBetweenFills = 100;

class BenchScene : public ParticleFrameScene {
public:
    using ParticleFrameScene::Motions;
    explicit BenchScene(Motions motions) : ParticleFrameScene(motions) {}
    using ParticleFrameScene::fill_pools;
    using ParticleFrameScene::run_frame;
    void TestBody() override {}
};

void run_particle_frames(benchmark::State& state, BenchScene::Motions motions)
{
    BenchScene scene(motions);
    for (int32_t frame = 0; frame < 5; ++frame) scene.run_frame();
    int32_t framesSinceFill = 0;
    for (auto _ : state) {
        if (++framesSinceFill == framesBetweenFills) {
            state.PauseTiming();
            scene.fill_pools();
            scene.run_frame();
            framesSinceFill = 0;
            state.ResumeTiming();
        }
        scene.run_frame();
    }
    state.SetItemsProcessed(state.iterations() * quadCount);
}

void BM_ParticleFrame(benchmark::State& state) { run_particle_frames(state, BenchScene::Motions::mixed); }
BENCHMARK(BM_ParticleFrame);

// The same frame with every particle only drifting: what the frame costs
// without the motions' arithmetic.
void BM_ParticleFrame_NoMotions(benchmark::State& state) { run_particle_frames(state, BenchScene::Motions::none); }
BENCHMARK(BM_ParticleFrame_NoMotions);

void BM_ParticleFrame_ReferenceQuadLoop(benchmark::State& state)
{
    std::vector<fna::VertexPositionColorTexture> vertices(static_cast<size_t>(quadCount) * 4);
    const fna::Color tint{255, 255, 255, 255};
    constexpr float cornerX[4] = {0, 1, 0, 1};
    constexpr float cornerY[4] = {0, 0, 1, 1};
    for (auto _ : state) {
        for (int32_t i = 0; i < quadCount; ++i) {
            fna::VertexPositionColorTexture* v = vertices.data() + static_cast<size_t>(i) * 4;
            const float x = static_cast<float>(i % 32) / 40.0f;
            const float y = static_cast<float>(i / 32 % 16) / 40.0f;
            for (int32_t k = 0; k < 4; ++k) {
                v[k].Position = {x + cornerX[k] * 0.04f, y + cornerY[k] * 0.04f, 0};
                v[k].Color = tint;
                v[k].TextureCoordinate = {cornerX[k], cornerY[k]};
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * quadCount);
}
BENCHMARK(BM_ParticleFrame_ReferenceQuadLoop);

}  // namespace
