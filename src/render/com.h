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
#include "core/list_of_struct.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "gameplay/score_increase_reason.h"
#include "persistence/asset_ref.h"
#include "sprites/graphics_affector.h"
#include "schema/feedback_data.h"
#include "schema/particle_vocabulary.h"

#include <cstdint>
#include <string_view>

class GameDrawer;

namespace com {

// Affectors reported during the current frame; the view empties it after
// every drawn frame.
ListOfStruct<GraphicsAffector_s>& affectorList();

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

// Hands the feedback's full-screen effect to the view.
void play_full_screen_effect(AssetRef_s<FeedbackData> feedback);
void add_affector(const GraphicsAffector_s& affector);

// HUD events of the score and combo rules (nothing without a view): a
// pickup or combo score event for the player's character (never for a hit),
// the combo break with its sound, the combo bonus with the step's sound.
void on_score_increased(int32_t playerId, int32_t amount, ScoreIncreaseReasonEnum reason, int32_t continueIndic);
void on_combo_break();
void on_combo_total_bonus(int32_t bonus, const String& label, std::string_view soundEvent);
void on_combo_increase();
void character_hits_wall(Vec3 position);

// The running combo of the current game state (0 without one).
int32_t ComboHitCount();
int32_t ComboTotalDamages();
// The view's figures of the last combo (0, or a null label, without a view).
int32_t LastComboHitCount();
int32_t LastComboTotalDamages();
String LastComboLabel();
int32_t BestComboDamages();

}  // namespace com
