#include "render/com.h"

#include "render/game_drawer.h"

namespace com {
namespace {
GameDrawer* currentView = nullptr;
}  // namespace

GameDrawer* View() { return currentView; }
void set_current_view(GameDrawer* view) { currentView = view; }
bool SilentMode() { return currentView == nullptr; }

AnimatedParticlesManager::ParticleSprite* spawn_particle(AssetRef_s<AnimatedSpriteData>& sprite)
{
    return currentView ? currentView->feedbackParticlesManager.try_create_particle(sprite) : nullptr;
}

AnimatedParticlesManager::ParticleSprite* spawn_decor_particle(AssetRef_s<AnimatedSpriteData>& sprite)
{
    return currentView ? currentView->decorParticlesManager.try_create_particle(sprite) : nullptr;
}

AnimatedParticlesManager::ParticleSprite* spawn_particle(AnimatedParticlesManager::FadeEnum fade,
                                                         AssetRef_s<AnimatedSpriteData>& sprite, int32_t animation,
                                                         int32_t startFrame, Vec3 position, Vec2 scale, float rotation,
                                                         Vec3 velocity, bool flipX, Color_s color,
                                                         AnimatedParticlesManager::BlendEnum blend, int32_t life)
{
    if (!currentView) return nullptr;
    return currentView->feedbackParticlesManager.create_particle(fade, sprite, animation, startFrame, position, scale,
                                                                 rotation, velocity, flipX, color, blend, life);
}

}  // namespace com
