// CPU cost of a gameplay frame full of particles on the recording device:
// both view pools full (1,024 particles of the four motions), stepped,
// culled, listed and drawn, with three hit feedbacks (particles, a burst, a
// full-screen effect, rumbles) per frame; next to a reference loop in the
// same run that writes the four vertices of the same 1,024 quads into a
// preallocated array. The ratio of the two is the figure to watch (goal at
// most 10x; compare the ratio within one run, the machine is shared).
// With the pools' passes flattened, the motions' own sine and cosine, the
// quad colour stored as words and the device's branch-free index check:
// 20.9x to 21.2x in runs alternating with the build before (24.4x to
// 26.1x), both with the pools filled again every 100 frames (without it,
// frames late in a run drew about two thirds of the particles and measured
// 18-19x); 28-30x before the quad run's add was inline in the draw, 33-37x
// before the list runs and per-animation shown frames, 61-64x before the
// per-particle caches, 161x idle before the quad runs.
// What is left is spread over every particle (about 870 instructions a
// particle, the goal needs about 500): the draw with its quad (about 400),
// the motion and frame step (about 255, at half the reference's rate:
// chains of dependent operations), culling and listing (about 155).
// BM_ParticleFrame_NoMotions is the same frame with every particle only
// drifting: about 40.5 us against 56.7 us for the mixed frame (15.2x and
// 21.2x while the reference took 2.7 us; 12.9x and 18.1x in spells where it
// took 3.1 us), so the motions (half of the particles with the leaves' and
// fireflies' headings, sines and divisions) cost about a quarter of the
// frame, and without them the frame is still well above the goal.
//
// Figures and measurements so far:
// Cost: pools are fixed arrays of particles made at construction; a steady frame (both pools full, stepped, culled,
// listed, drawn on the recording device, three hit feedbacks) allocates nothing
// (`tests/render/particle_frame_allocation_test.cpp`). `bench/particle_frame_bench.cpp` times that frame next to a
// loop writing the same 1,024 quads' vertices. It was 627 us against 3.9 us (161x) on an idle machine; after the quad
// runs, the shared frame look-ups and the per-version configuration 294 us against 5.8 us (51x, 2.76 M instructions a
// frame under callgrind). Since then a particle keeps its animation record, frame look-up and palette in
// `ParticleSprite::Showing` while its asset, the cache's version, its animation id and its frame hold (a few
// comparisons instead of the resolve, hash and string checks of each use); it steps its frame through
// `AnimatedSprite::advance_frame` without `update_animation`'s general look-ups while no sprite effect plays on it
// (`update_animation` is the same frame advance, then the trail and the effects); the leaves' and fireflies'
// trigonometry is single precision (our own float atan2, `heading`, within about two units in the last place); culling
// projects the frame's bounds as a centre and half extents (the same answer up to float rounding on the frame's edge);
// an unturned quad's corners and clip test skip the turn's products; a pool keeps its slot order between spawns (the
// first slots of its last scan and those handed out since; stepping and clearing drop it) instead of scanning 512
// slots per spawn; the emitted sprite's reference is resolved once for every particle taking it. Drawn quads are the
// same as before (checked vertex for vertex on the bench's frames); only the particles' float velocities move by the
// trigonometry's rounding. Figures: 1.52 M instructions a frame (from 2.76 M); timed next to the build before this
// work, runs alternating, load average 2-9 on 8 cores: 241-282 us against 7.2-7.6 us (33-37x), where the build before
// measured 501-524 us against 8.1-8.5 us (61-64x). The goal of 10x is not met. Then runs of particles drawn as one
// (view, frame assets and the run's projections asked once per run), shown frames per animation (no look-up when a
// frame moves on) and the quad run taking the placed layer as it is: 1.35 M instructions a frame; 85 and 88 us against
// 3.4 us (24.8x and 26.1x) in two interleaved runs at a load of 6-11, where the frame measured 157.6 us against 5.0 us
// (31.3x) after the first of these steps and 35x before them, the same morning. The goal of 10x is not met. What is
// left is spread over every particle and pass, none of it above a sixth of the frame: the quad run's per-quad work
// (corners, clip test, key, four vertices: about 200 instructions), the draw's fade, placement and colour (about 200),
// culling (about 130), the motion step with its float and fixed-point conversions (about 150) and the general frame
// advance (about 130), each particle's cached-asset checks in each of the three passes, the first touch of each
// 376-byte particle in each pass, and the recording device's own index check. A further step needs the particles' hot
// state in a compact layout stepped, culled and placed by pool-wide loops. Since then: the quad run's add and its clip
// test are inline in the particles' draw, each quad's texture coordinates are written once when the run's storage
// grows (a quad writes its corners and colour), the asset cache's version is read inline
// (`asset_cache::get_assetByIdVersion`), a particle's whole-frame step moves its frame once without the advance loop
// (`AnimatedSprite::advance_one_frame`, the same move as `advance_frame` with a step of one frame; the loop is kept
// for other steps), and a layer that draws whatever the day (`ShownFrame::Layer::alwaysDrawn`) skips its check: 1.31 M
// to 1.18 M instructions a frame (callgrind). Timed in three alternating runs of both builds at a load of 1-4: 24.2x,
// 24.6x and 24.2x against 28.3x, 28.2x and 29.6x before; the host's speed moved by half between runs (86-129 us for
// the frame), the ratios much less. The goal of 10x is not met. Both loops run at about the same instructions per
// cycle, so the ratio follows the instruction count, and the frame would need about 500 instructions a particle where
// it takes about 1,150: the motion step with its conversions between fixed point and float and its trigonometry (about
// 300 with the frame step), culling (about 140), the draw's fade, colour and placement (about 140) and the quad's
// corners, clip test, key and vertices (about 180), each pass checking that what the particle keeps of its asset and
// frame still holds. Forcing every per-particle call inline saved under 2%: the cost is the work, not the calls. Since
// then: the pools' stepping and listing sit in one unit with the particle's own step, frame advance and culling
// (`render/particle_pool_passes.cpp`), each pool loop flattened (`[[gnu::flatten]]`) with what it reads of the game's
// speed (`AnimatedSprite::plain_game_speed`, asked once a pass), the view and the slots taken once; `draw_run` is
// flattened too, its context holding the quad run and the blink state; `Fix` goes to float by rounding its raw integer
// and scaling (the same value as through double, without the pass); the motions' sine and cosine are our own
// (`sin_cos`: reduced in double, series in Estrin's form, the quadrant chosen by masks; within a unit in the last
// place or 2^-24), since glibc's float functions take a slow path on the large phases of long-lived particles; a
// particle finds its frame through the frames and count it read from its shared slot, checked by the slot's count of
// fillings; a quad's colour is stored as one word a corner (copied byte by byte, the compiler gathered all sixteen
// bytes into one register first); an unturned quad is clipped with two images a coordinate under a projection that
// neither turns nor shears; and the device checks a draw's indices four at a time without a branch (30 instructions a
// quad before). The benchmark now fills its pools again every 100 frames, outside the timing: the motions carry
// particles out of the frame (the still ones drift, leaves off the plane fall for ever), so that after 5,000 frames a
// third of them were culled, and the frames late in a run measured less than the 1,024 particles the figure stands
// for. Figures: 1.17 M to 0.90 M instructions a frame (about 1,175 to 876 a particle; callgrind, same run length);
// timed in four runs alternating with the build before, both with the refilling benchmark: 20.9x to 21.2x against
// 24.4x to 26.1x (without the refilling the same builds measured 18.0x to 19.3x against 24.4x to 25.4x). The goal of
// 10x is not met. Per particle now: stepping about 260 instructions, culling and listing about 155, drawing about 410
// (of which the quad's corners, clip test, key and vertices about 140), spawns about 80. Stepping and listing also run
// at about half the instructions per cycle of the draw and of the reference: the motions are chains of dependent
// operations (heading, sine and cosine, square root, conversions), and each pass reaches three or four cache lines of
// every 400-byte particle. What would still move the figure is the compact pool-wide layout named above, with the
// motions of several particles interleaved. `BM_ParticleFrame_NoMotions` runs the same frame with every particle only
// drifting: about 40.5 us against 56.7 us (15.2x against 21.2x while the reference takes 2.7 us; 12.9x against 18.1x
// in the host's spells where it takes 3.1 us). The motions (the leaves' and fireflies' chains of headings, sines and
// divisions, on half of the particles) are about a quarter of the frame; the rest, each particle drawn, culled, listed
// and stepped as its own sprite, is above the goal by itself. Two ways of overlapping the motions' chains were
// measured and dropped: stepping the motions of every particle due one tick in a first pass and the rest of the tick
// in a second (21.1x against 21.3x, alternating runs), and choosing the headings' octant by masks instead of branches
// (28x: the branches are well predicted, the masks lengthen the chains).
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
