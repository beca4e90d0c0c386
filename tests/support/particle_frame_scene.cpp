/*
 * Prepares a scene crowded with particles and replays the same kind of frame on request. The
 * constructor changes the device's backend, installs the texture, sprite and feedback assets, and
 * only then fills the pools, since the particles refer to the sprite. run_frame steps the pools,
 * rebuilds and draws the lists, plays the hits and presents. Each call clears the lists and
 * effects it uses, so that frames stay alike.
 */
#include "support/particle_frame_scene.h"

#include "framework/framework_recording_backend.h"
#include "framework/graphics_host.h"
#include "platform/rumble.h"
#include "sprites/animated_sprite.h"
#include "render/com.h"
#include "render/particle_sprite.h"
#include "render/sorted_list_drawing.h"
#include "support/one_layer_sprite.h"

namespace {

constexpr float frameTime = 1.0f / 60.0f;
constexpr int32_t longLife = 1 << 30;  // the pools stay full

void fill(AnimatedParticlesManager& pool, AssetRef_s<AnimatedSpriteData>& sprite, bool withMotions)
{
    using Behavior = AnimatedParticlesManager::BehaviorEnum;
    for (int32_t i = 0; i < pool.Size(); ++i) {
        // Lays the particles out on a grid of 32 columns and 16 rows, 1/40 apart: index 33 is
        // column 1, row 1, at x -0.375 and y 0.025. x stays within -0.4 to 0.375 and y within 0 to
        // 0.375. From index 512 on, the positions repeat.
        const float x = static_cast<float>(i % 32) / 40.0f - 0.4f;
        const float y = static_cast<float>(i / 32 % 16) / 40.0f;
        auto* p = pool.create_particle(AnimatedParticlesManager::FadeEnum::fadeOut, sprite, 0, i % 8, {x, y, 0.0f},
                                       {0.01f, 0.01f}, 0.0f, {0.0001f, 0.0002f, 0.0f}, i % 2 == 0, Color_s::white,
                                       AnimatedParticlesManager::BlendEnum::colorize, longLife);
        // The cast relies on the enum's values 0 to 3 being the four motions.
        p->behavior = withMotions ? static_cast<Behavior>(i % 4) : Behavior::none;
        p->onGameplayPlane = i % 3 != 0;
        // Every multiple of 6 is also a multiple of 3, so only particles off the gameplay plane
        // are raised. Index 0 is off the plane at 0.1, index 3 off the plane at 0, and index 1 on
        // the plane at 0.
        p->position.z = Fix::from_float(i % 6 == 0 ? 0.1f : 0.0f);
        if (p->behavior == Behavior::bounce) p->velocity = {};
    }
}

}  // namespace

ParticleFrameScene::ParticleFrameScene(Motions motions) : _motions(motions)
{
    // The plain recording device, which keeps no parameter snapshots.
    graphics::get_Device().set_backend(std::make_unique<fna::RecordingBackend>(false));
    // The fixture's pointer does not lead to the device installed above, so code in this scene
    // must not go through it.
    backend = nullptr;
    add_texture("tex/white", 4, 4);
    add_sprite("sprites/dot", 4, 4, "tex/white");
    install("fx/particle", one_layer_sprite("sprites/dot", 8));
    particle = AssetRef_s<AnimatedSpriteData>(String("fx/particle"));

    auto rumbleData = std::make_shared<ControllerRumbleData>();
    rumbleData->defaultRumble->fatIntensity = 0.5f;
    rumbleData->defaultRumble->fatDuration = 3;
    auto screen = std::make_shared<FullScreenEffectData>();
    screen->duration = 0.1f;
    screen->screenShakeDistance = 0.2f;
    auto feedback = std::make_shared<FeedbackData>();
    feedback->particleDataRef = particle;
    feedback->backParticleDataRef = particle;
    feedback->globalRumbleDataRef = rumbleData;
    feedback->fullScreenEffectDataRef = screen;
    feedback->particleEmitter = std::make_shared<ParticleEmitterData>();
    feedback->particleEmitter->emitter.amount = 2;
    feedback->particleEmitter->particle.sprite = particle;
    feedback->particleEmitter->particle.life = {0.2f, 0.1f};
    install("Feedbacks/FxBench", feedback);
    hit = AssetRef_s<FeedbackData>(String("Feedbacks/FxBench"));
    // Gives each local player the pad of the same number, so that the hits' rumbles have a pad to
    // go to.
    rumble::padOfLocalPlayerHandler = [](int32_t player) { return player; };
    fill_pools();
}

// The handler is global and outlives the scene. It is set to a fixed "no pad" answer, not to
// whatever was installed before the constructor ran.
ParticleFrameScene::~ParticleFrameScene() { rumble::padOfLocalPlayerHandler = [](int32_t) { return -1; }; }

void ParticleFrameScene::fill_pools()
{
    // Both pools get the same layout, and the motions chosen at construction apply again on every
    // refill.
    fill(view->feedbackParticlesManager, particle, _motions == Motions::mixed);
    fill(view->decorParticlesManager, particle, _motions == Motions::mixed);
}

void ParticleFrameScene::run_frame()
{
    view->feedbackParticlesManager.update(frameTime);
    view->decorParticlesManager.update(frameTime);
    // The lists are filled anew below; without clearing them, the sprites of earlier frames would
    // be drawn again and the work would grow with each frame.
    view->gameplayPlaneRenderableList.clear();
    view->underlayRenderableList.clear();
    view->groundRenderableList.clear();
    view->overlayRenderableList.clear();
    view->feedbackParticlesManager.add_sprites_to_drawing_context(false, false);
    view->decorParticlesManager.add_sprites_to_drawing_context(false, false);
    for (const auto* list : {&view->underlayRenderableList, &view->groundRenderableList,
                             &view->gameplayPlaneRenderableList, &view->overlayRenderableList})
        draw_sorted_list(*list, RenderStyleEnum::normal);
    // The three hits land side by side, at x 0, 0.1 and 0.2.
    for (int32_t i = 0; i < 3; ++i)
        feedback_data::play_for_hit(hit, nullptr, nullptr, {0.1f * i, 0.2f, 0.0f}, 1.0f, 10.0f, 15.0f, String());
    // Drops the effects the three hits have added, which would otherwise pile up from frame to
    // frame.
    view->effectList.clear();
    rumble::update();
    graphics::get_Device().Present();
}
