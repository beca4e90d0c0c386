// CPU cost of a frame of animated sprites on the recording device: 300
// sprites of three layers advanced and drawn lit (four decor lights in
// reach) and as shadow, a third of them also with glow and shield. Next to
// it, in the same run, a reference loop walks the same quads the plain way
// (each layer's corners through its frame matrix into a fixed array): the
// ratio of the two is the figure to watch (goal at most 10x). The frame
// counter "allocs" is the heap allocations of the last measured frame after
// warm-up (goal 0).

#include "framework/framework_effect.h"
#include "framework/framework_recording_backend.h"
#include "framework/framework_shader_layout.h"
#include "framework/global_content.h"
#include "framework/graphics_host.h"
#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "sprites/animated_sprite.h"
#include "render/com.h"
#include "render/sprite_drawing.h"
#include "render/game_drawer.h"
#include "schema/sprite_drawer_data.h"
#include "support/alloc_counter.h"
#include "support/asset_test_records.h"
#include "support/root_content.h"
#include "support/test_scene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

constexpr int32_t spriteCount = 300;
constexpr int32_t layerCount = 3;

template <class T>
void install(const char* path, const std::shared_ptr<T>& record)
{
    asset_cache::remove_asset_object(String(path), type_of<T>());
    asset_cache::add_asset_object(String(path), type_of<T>(), box(record));
}

// The scene every frame draws: the record model, root content, shaders,
// the sprite asset, four lights and the 300 sprites.
struct SpriteScene {
    SpriteScene()
    {
        test_support::install_asset_record_model();
        graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>(false));
        global_content::init();
        root.graphics->zxVisualRatio = 1;
        install("Shader/SpriteDrawer", std::make_shared<SpriteDrawerData>());
        for (const fna::ShaderLayout& layout : fna::known_shader_layouts()) {
            auto proxy = std::make_shared<ShaderProxy>();
            proxy->effect = std::make_shared<fna::Effect>(graphics::get_Device(), Array<uint8_t>{1}, std::string(layout.path));
            install(std::string(layout.path).c_str(), proxy);
        }
        auto texture = std::make_shared<TextureProxy>();
        texture->texture = std::make_shared<fna::Texture2D>(graphics::get_Device(), 8, 8, false, fna::SurfaceFormat::Color);
        install("bench/texture", texture);
        auto sprite = std::make_shared<SpriteData>();
        sprite->size = {64, 128};
        SpriteData::Quad_s quad;
        quad.texture.set_Path(String("bench/texture"));
        quad.destinationRect = {0, 0, 64, 128};
        sprite->quadArray = Array<SpriteData::Quad_s>{quad};
        install("bench/sprite", sprite);

        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->name = String("Stand");
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(8);
        for (int32_t f = 0; f < 8; ++f) {
            Array<AnimatedSpriteData::SpriteDrawingCommand_s> layers(layerCount);
            for (int32_t l = 0; l < layerCount; ++l) {
                layers[l].data.set_Path(String("bench/sprite"));
                layers[l].position = {0.1f * static_cast<float>(l), 0.5f};
                layers[l].scale = {1, 1};
                layers[l].color = Color_s::white;
            }
            animation->runtimeFrameArray[f].drawingCommandArray = layers;
        }
        auto asset = std::make_shared<AnimatedSpriteData>();
        asset->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
        asset->on_root_asset_modified(String("bench/animated"));
        install("bench/animated", asset);

        auto feedback = std::make_shared<FeedbackData>();
        feedback->spriteEffectData = std::make_shared<AnimatedSpriteEffectData>();
        feedback->spriteEffectData->useGlow = true;
        feedback->spriteEffectData->useShield = true;
        feedback->spriteEffectData->duration = 1000;
        install("bench/feedback", feedback);

        scene.sceneDecor = std::make_shared<DecorData>();
        scene.sceneDecorInstance = std::make_shared<DecorInstance>();
        scene.sceneDecorInstance->dynLightList = List<std::shared_ptr<DecorObject::Light>>::make();
        for (int32_t i = 0; i < 4; ++i) {
            auto light = std::make_shared<DecorObject::Light>();
            light->position = {static_cast<float>(i) * 4 - 6, 1, -1};
            light->radius = 30;
            light->castShadows = true;
            scene.sceneDecorInstance->dynLightList.Add(light);
        }
        view->scene = &scene;
        view->viewProj = fna::Matrix::CreateScale(0.1f);
        com::set_current_view(view.get());

        AssetRef_s<FeedbackData> reference(String("bench/feedback"));
        for (int32_t i = 0; i < spriteCount; ++i) {
            auto& sprite = sprites.emplace_back(String("bench/animated"));
            sprite.play_animation(String(), 0, AnimatedSprite::AnimationMode::Loop, true, false, Fix());
            sprite.position = FixVec3(Vec3{static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20) * -0.1f});
            if (i % 3 == 0) sprite.add_feedback(reference, true);
        }
    }

    void frame()
    {
        for (AnimatedSprite& sprite : sprites) {
            sprite.update_animation(false);
            sprite.update_effects();
            sprite_drawing::draw_ex(sprite, {0, 0, 0}, RenderStyleEnum::lit, {1, 1}, false, {1, 1}, Color_s::white, 1);
            sprite_drawing::draw_ex(sprite, {0, 0, 0}, RenderStyleEnum::shadow, {1, 1}, false, {1, 1}, Color_s::white, 1);
        }
        graphics::get_Device().Present();
    }

    InstalledRootContent root;
    std::unique_ptr<GameDrawer> view = std::make_unique<GameDrawer>(true, true, false);
    TestScene scene;
    std::vector<AnimatedSprite> sprites;
};

void BM_AnimatedSpriteFrame(benchmark::State& state)
{
    SpriteScene scene;
    for (int32_t i = 0; i < 3; ++i) scene.frame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter counter;
        scene.frame();
        allocations = counter.count();
    }
    state.counters["allocs"] = static_cast<double>(allocations);
    com::set_current_view(nullptr);
}
BENCHMARK(BM_AnimatedSpriteFrame)->Unit(benchmark::kMicrosecond);

// The same quads walked plainly: per sprite and layer, the frame matrix,
// and the four corners through it, once per draw the frame makes of them
// (lit, shadow for four lights and the ambient light, glow and shield for a
// third of the sprites).
void BM_AnimatedSpriteFrameReference(benchmark::State& state)
{
    std::array<fna::Vector3, 4> corners{};
    const fna::Matrix viewProj = fna::Matrix::CreateScale(0.1f);
    constexpr int32_t drawsPerLayer = 1 + 5;
    for (auto _ : state) {
        for (int32_t i = 0; i < spriteCount; ++i) {
            const int32_t draws = drawsPerLayer + (i % 3 == 0 ? 2 : 0);
            for (int32_t l = 0; l < layerCount; ++l) {
                for (int32_t d = 0; d < draws; ++d) {
                    const fna::Matrix m = fna::Matrix::CreateRotationZ(0) * fna::Matrix::CreateScale(1, 1, 1) *
                                          fna::Matrix::CreateTranslation(static_cast<float>(i % 20) - 10, 0.5f, 0) * viewProj;
                    const float cx[4] = {-0.32f, 0.32f, -0.32f, 0.32f};
                    const float cy[4] = {0.64f, 0.64f, -0.64f, -0.64f};
                    for (int32_t k = 0; k < 4; ++k) corners[static_cast<size_t>(k)] = fna::transform(fna::Vector3{cx[k], cy[k], 0}, m);
                    benchmark::DoNotOptimize(corners);
                }
            }
        }
    }
}
BENCHMARK(BM_AnimatedSpriteFrameReference)->Unit(benchmark::kMicrosecond);

}  // namespace
