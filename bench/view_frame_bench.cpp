// CPU cost of one gameplay frame of the view on the recording device: the
// test scene with 300 drawables across the lists (a tenth of the plane
// sloped), both particle pools full, two running screen effects, the HUD
// double, every pass at ultra with post-processing, through the frame entry.
// Reference: a loop that sends the same drawn quads to the same device, run
// side by side. Goal: at most 10x; allocs_per_frame (heap allocations after
// warm-up) 0. This scene's particles show frames with no layers, so they cost
// their stepping, culling and bounds, about two thirds of the frame.
// Latest (two interleaved runs at a load of 6 to 11): 6.3x and 7.9x;
// callgrind about 2.2M instructions a frame.

#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/particle_sprite.h"
#include "support/alloc_counter.h"
#include "support/view_fixture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t drawableCount = 300;

class BenchView final : public ViewFixture {
public:
    BenchView()
    {
        Configuration& settings = *program::config;
        settings.gfx->shadowQuality = settings.gfx->ambianceQuality = settings.gfx->reflectionQuality =
            Configuration::EffectQualityEnum::ultra;
        settings.postFx = Configuration::PostFxEnum::bloom;
        scene.sceneDecor = std::make_shared<DecorData>();
        scene.sceneDecor->reflectionPlane = Array<Vec2>{Vec2(0, 0), Vec2(20, 1)};
        const DecorRoute routes[] = {DecorRoute::underlay, DecorRoute::gameplayPlane, DecorRoute::overlay,
                                     DecorRoute::ambiance, DecorRoute::gameplayPlane, DecorRoute::reflection};
        for (int32_t i = 0; i < drawableCount; ++i) {
            TestDrawable& d = scene.add_decor_sprite("d" + std::to_string(i), routes[i % 6]);
            d.drawsQuad = true;
            d.drawOrder = static_cast<float>((i * 37) % 50) - 25.0f;
            d.planeOrder = static_cast<float>((i * 13) % 40);
            d.x = static_cast<float>(i % 30);
            d.bounds = {d.x, 0, d.x + 2, 2};
            if (i % 10 == 1) d.slope = 0.25f;
        }
        fill_pools();
        for (const float duration : {-1.0f, 1000.0f}) {
            auto effect = std::make_shared<FullScreenEffectData>();
            effect->duration = duration;
            view->effectList.add({AssetRefOrInline_s<FullScreenEffectData>(effect), duration, 1.0f});
        }
        view->startOfSessionTransitionCursor = 1;
    }
    ~BenchView() override { asset_cache::remove_asset_object(String("fx/bench"), type_of<AnimatedSpriteData>()); }
    void TestBody() override {}

    void frame()
    {
        scene.log.clear();
        draw_frame(1.0f / 60.0f);
        backend->present();
    }
    int32_t quads() const { return static_cast<int32_t>(scene.log.size()); }
    void present() { backend->present(); }

private:
    void fill_pools()
    {
        auto data = std::make_shared<AnimatedSpriteData>();
        data->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(1);
        data->animationArray[0] = std::make_shared<AnimatedSpriteData::Animation>();
        data->animationArray[0]->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(1000000);
        asset_cache::add_asset_object(String("fx/bench"), type_of<AnimatedSpriteData>(), box(data));
        AssetRef_s<AnimatedSpriteData> sprite(String("fx/bench"));
        for (AnimatedParticlesManager* pool : {&view->feedbackParticlesManager, &view->decorParticlesManager})
            for (int32_t i = 0; i < AnimatedParticlesManager::standardSize; ++i)
                pool->create_particle(AnimatedParticlesManager::FadeEnum::none, sprite, 0, 0,
                                      Vec3(static_cast<float>(i % 40), 0, static_cast<float>(i % 3) - 1.0f), {1, 1}, 0,
                                      Vec3(), false, Color_s::white, AnimatedParticlesManager::BlendEnum::colorize, 1000000);
    }
};

void BM_ViewFrame(benchmark::State& state)
{
    BenchView bench;
    for (int32_t i = 0; i < 5; ++i) bench.frame();
    AllocationCounter counter;
    bench.frame();
    state.counters["allocs_per_frame"] = static_cast<double>(counter.count());
    state.counters["quads"] = bench.quads();
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_ViewFrame);

void BM_ViewFrameReferenceQuads(benchmark::State& state)
{
    BenchView bench;
    bench.frame();
    const int32_t quads = bench.quads();
    fna::GraphicsDevice& device = graphics::get_Device();
    for (auto _ : state) {
        for (int32_t i = 0; i < quads; ++i) {
            const float x = static_cast<float>(i % 30);
            const fna::VertexPositionColor quad[4] = {{{x, 0, 0}, fna::Color::White()}, {{x + 1, 0, 0}, fna::Color::White()},
                                                      {{x, 1, 0}, fna::Color::White()}, {{x + 1, 1, 0}, fna::Color::White()}};
            device.DrawUserPrimitives(fna::PrimitiveType::TriangleStrip, quad, 0, 2);
        }
        bench.present();
    }
}
BENCHMARK(BM_ViewFrameReferenceQuads);

}  // namespace
