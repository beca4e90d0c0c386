#pragma once
// com: the channel from the simulation to presentation. It holds the
// installed gameplay view and forwards particle spawns, full-screen effects,
// score and combo HUD events and water-ripple affectors to it. Every
// operation does nothing (or gives an empty result) while no view is
// installed, so the simulation runs the same without presentation: nothing
// here feeds back into the game state.
//
// Threads: main thread only.

#include "core/color.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "schema/particle_vocabulary.h"

class GameDrawer;

namespace com {

GameDrawer* View();
// Installs the view (nullptr uninstalls it); the view is not owned.
void set_current_view(GameDrawer* view);
// True exactly when no view is installed.
bool SilentMode();

// A slot of the view's feedback pool (decor pool) showing the sprite; none
// without a view.
AnimatedParticlesManager::ParticleSprite* spawn_particle(AssetRef_s<AnimatedSpriteData>& sprite);
AnimatedParticlesManager::ParticleSprite* spawn_decor_particle(AssetRef_s<AnimatedSpriteData>& sprite);
// create_particle of the view's feedback pool; none without a view.
AnimatedParticlesManager::ParticleSprite* spawn_particle(AnimatedParticlesManager::FadeEnum fade,
                                                         AssetRef_s<AnimatedSpriteData>& sprite, int32_t animation,
                                                         int32_t startFrame, Vec3 position, Vec2 scale, float rotation,
                                                         Vec3 velocity, bool flipX, Color_s color,
                                                         AnimatedParticlesManager::BlendEnum blend, int32_t life);

}  // namespace com
