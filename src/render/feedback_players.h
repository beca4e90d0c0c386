#pragma once
// feedback_data: plays a feedback asset (a sound, rumbles, a front and a back
// particle, sprite effects for the source and the receiver, a full-screen
// effect with the gameplay quake, a particle burst) in one of five ways: for
// a hit between two objects, on an animated sprite, on a simulated object, at
// a world position, or globally.
//
// Each player applies what belongs to the simulated state first and always
// (the gameplay quake, the sprite effects), then stops in silent mode (a
// gameplay session without a view, or a quiet step: a copy stepped on
// another thread shares neither the view nor the sound engine); the rest is
// presentation. A sound played on a fighter goes to its own sound object,
// set up first (gameplay/characters/character_sound.h). In the menu
// session mode a feedback is never silent: only the parts that need a view
// (particles, the full-screen effect, positional sound) are skipped without
// one. Particle randomness comes from utils::random only.
//
// A feedback reference without a path plays nothing; null sprites and
// objects raise ArgumentNullException ("sprite", "physObj"); a missing
// element skips only that element. Main thread only.

#include "core/string.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "render/particle_sprite.h"
#include "schema/feedback_data.h"

#include <memory>

class AnimatedSprite;
class PhysicalObjectBase;

namespace feedback_data {

// A gameplay session with no view installed, or a quiet step on this thread.
bool SilentMode();

void play_quake_on_gameplay(AssetRef_s<FeedbackData>& feedback);
// `damages` is not read; `angle` in degrees turns the particles.
void play_for_hit(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* receiver, PhysicalObjectBase* source,
                  Vec3 position, float direction, float damages, float angle, const String& soundOverride);
void play_on_animated_sprite(AssetRef_s<FeedbackData>& feedback, AnimatedSprite* sprite, float ignored,
                             PhysicalObjectBase* owner, const String& soundOverride);
void play_on_physical_object(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* physObj, float value,
                             const String& soundOverride);
void play_at_position(AssetRef_s<FeedbackData>& feedback, Vec3 position, float direction, float ignored,
                      bool onGameplayPlane);
void play_globally(AssetRef_s<FeedbackData>& feedback, float ignored);
// One front or back particle of the feedback in the view's feedback pool;
// none without a view.
AnimatedParticlesManager::ParticleSprite* spawn_particle(const FeedbackData& data,
                                                         AssetRef_s<AnimatedSpriteData>& sprite, Vec3 position,
                                                         float direction, float angle, bool onGameplayPlane);
void log_sound(AssetRef_s<FeedbackData>& feedback, const String& text);

}  // namespace feedback_data
