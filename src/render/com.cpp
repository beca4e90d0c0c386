/*
 * Keeps one pointer to the installed view and passes the simulation's presentation requests on to
 * it. Particle and full-screen requests go straight to the view's members, score and combo calls
 * become entries in its GUI event list, and affectors collect in a list shared by the whole
 * process. The running combo is read from the game state, whereas the last and best combo figures
 * are copies that the combo calls leave in the view.
 */
#include "render/com.h"

#include "core/fix_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "platform/audio.h"
#include "render/game_drawer.h"

#include <algorithm>

namespace com {
namespace {
GameDrawer* currentView = nullptr;

// Uses currentView without a test, so callers must have checked that a view is installed.
void add_event(UiEventTypeEnum type, uint32_t self, int32_t amount, int32_t continueIndic)
{
    currentView->_guiEventList.add({type, self, 0, amount, continueIndic});
}

}  // namespace

// Created on first use and handed out by reference, so callers add to and clear the same list.
ListOfStruct<GraphicsAffector_s>& affectorList()
{
    static ListOfStruct<GraphicsAffector_s> list;
    return list;
}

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

void play_full_screen_effect(AssetRef_s<FeedbackData> feedback)
{
    if (currentView) currentView->play_full_screen_effect(feedback);
}

// Without a view nothing would empty the list, so the affector is dropped instead of piling up.
void add_affector(const GraphicsAffector_s& affector)
{
    if (currentView) affectorList().add(affector);
}

void on_score_increased(int32_t playerId, int32_t amount, ScoreIncreaseReasonEnum reason, int32_t continueIndic)
{
    // Hits are filtered out before the character lookup. Of the remaining reasons, comboBonus
    // gives a combo score event and any other a pickup score event.
    if (!currentView || reason == ScoreIncreaseReasonEnum::hitEnemy) return;
    const std::shared_ptr<Character> character = game::get_character_by_player_id(playerId);
    // The event carries the character's uid, so a player without a character gets no event.
    if (!character) return;
    const UiEventTypeEnum type =
        reason == ScoreIncreaseReasonEnum::comboBonus ? UiEventTypeEnum::comboScore : UiEventTypeEnum::pickupScore;
    add_event(type, character->uid, amount, continueIndic);
}

// Takes the figures from the game state as it is at the call, so it must run before the combo
// counters are reset; otherwise the event and the view's copies would show 0. The label and the
// best damage are left alone here.
void on_combo_break()
{
    if (!currentView) return;
    audio::post_event("ComboBreak");
    add_event(UiEventTypeEnum::comboBreak, 0, ComboHitCount(), 0);
    currentView->lastComboHitCount = ComboHitCount();
    currentView->lastComboTotalDamages = ComboTotalDamages();
}

// The event shows the bonus, while the view keeps the combo's hits, damage and label. This too
// reads the running combo, so the counters must still be intact.
void on_combo_total_bonus(int32_t bonus, const String& label, std::string_view soundEvent)
{
    if (!currentView) return;
    add_event(UiEventTypeEnum::comboTotalBonus, 0, bonus, 0);
    currentView->lastComboHitCount = ComboHitCount();
    currentView->lastComboTotalDamages = ComboTotalDamages();
    currentView->lastComboLabel = label;
    // Kept as a maximum: a combo of 120 after a best of 150 leaves 150.
    currentView->bestComboDamages = std::max(currentView->bestComboDamages, ComboTotalDamages());
    audio::post_event(soundEvent);
}

void on_combo_increase() {}

void character_hits_wall(Vec3) {}

// The running figures need a game state but no view, unlike the last and best figures below.
int32_t ComboHitCount() { return game::state ? game::state->comboHitCount : 0; }

// The state's total is rounded to a whole number, so the event and the stored figures agree.
int32_t ComboTotalDamages() { return game::state ? math::closest_int(game::state->get_ComboTotalDamages()) : 0; }

int32_t LastComboHitCount() { return currentView ? currentView->lastComboHitCount : 0; }
int32_t LastComboTotalDamages() { return currentView ? currentView->lastComboTotalDamages : 0; }
String LastComboLabel() { return currentView ? currentView->lastComboLabel : String(); }
int32_t BestComboDamages() { return currentView ? currentView->bestComboDamages : 0; }

}  // namespace com
