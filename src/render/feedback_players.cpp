/*
 * Resolves a feedback asset and sends its elements to the quake, the sprites, the sound engine,
 * the particle pool, the pads and the view. The players share one order: resolve, quake, sprite
 * effects where there are any, the SilentMode() test, then presentation. play_on_physical_object()
 * goes through play_on_animated_sprite() with the object as owner, while the others do their own
 * work. Particles all pass through spawn_particle(), which adds the random spread.
 */
#include "render/feedback_players.h"

#include "core/exceptions.h"
#include "core/random_generator.h"
#include "gameplay/characters/character.h"
#include "gameplay/com_from_feedbacks.h"
#include "gameplay/game.h"
#include "gameplay/object_sound.h"
#include "gameplay/physical_object_base.h"
#include "persistence/asset_ref_report.h"
#include "platform/audio.h"
#include "platform/online/global_state.h"
#include "platform/rumble.h"
#include "render/com.h"
#include "render/game_drawer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>

namespace feedback_data {
namespace {

// A larger z is nearer the viewer, so front particles add this step and back particles subtract
// it.
constexpr float depthStep = 0.01f;
constexpr float degreesToRadians = 0.017453292f;

// Missing global state counts as the menu, which lets sounds play before a session exists.
bool is_menu_session()
{
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return !global || global->sessionMode == online::SessionModeEnum::menu;
}

// The override when it has text, else the feedback's own sound.
std::string_view sound_name(const FeedbackData& data, const String& soundOverride)
{
    // The result borrows its text from one of the two arguments, so both must outlive its use; the
    // players hold the data in a shared pointer for the whole call.
    return !soundOverride.view_or_empty().empty() ? soundOverride.view_or_empty() : data.soundCueData.view_or_empty();
}

void post_at(std::string_view name, Vec3 worldPosition)
{
    audio::do_not_use_directly_post_event(name, game::world_position_to_display_position(worldPosition));
}

// Exactly a character that a player controls: only those have a pad.
std::optional<int32_t> player_of(PhysicalObjectBase* object)
{
    // The null test must come first, as typeid on a dereferenced null pointer throws. A playerId
    // of -1 means no player.
    if (!object || typeid(*object) != typeid(Character) || object->playerId == -1) return std::nullopt;
    return object->playerId;
}

void play_rumble(AssetRefOrInline_s<ControllerRumbleData>& reference, PhysicalObjectBase* object)
{
    if (reference.IsNull()) return;
    const std::optional<int32_t> player = player_of(object);
    if (!player) return;
    if (const std::shared_ptr<ControllerRumbleData> rumble = reference.Value()) rumble::internal_play_rumble(*player, *rumble);
}

void play_global_rumble(FeedbackData& data)
{
    if (data.globalRumbleDataRef.IsNull()) return;
    if (const std::shared_ptr<ControllerRumbleData> rumble = data.globalRumbleDataRef.Value())
        rumble::play_rumble_globally(*rumble);
}

void play_full_screen_effect(AssetRef_s<FeedbackData>& feedback)
{
    if (GameDrawer* view = com::View()) view->play_full_screen_effect(feedback);
}

void add_sprite_effect(AnimatedSprite* sprite, AssetRef_s<FeedbackData>& feedback, bool isSource)
{
    if (sprite) sprite->add_feedback(feedback, isSource);
}

}  // namespace

bool SilentMode()
{
    // A quiet step (a copy checked on another thread) never reaches the view or the sound engine.
    if (game::isQuietMode) return true;
    // Outside a gameplay session the answer is false even with no view, so the players still test
    // com::View() before a positioned sound.
    const std::shared_ptr<MetaGameGlobalState>& global = online::GlobalState();
    return global && global->sessionMode == online::SessionModeEnum::gameplay && com::SilentMode();
}

void play_quake_on_gameplay(AssetRef_s<FeedbackData>& feedback)
{
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data || data->fullScreenEffectDataRef.IsNull()) return;
    const std::shared_ptr<FullScreenEffectData> effect = data->fullScreenEffectDataRef.Value();
    // A raw amount below 1 causes no quake.
    if (effect && effect->quakeAmount.Raw() >= 1) com_from_feedbacks::play_quake(effect->quakeAmount, effect->quakeOnDestroyables);
}

// Either party may be null; the elements that belong to it are then left out.
void play_for_hit(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* receiver, PhysicalObjectBase* source,
                  Vec3 position, float direction, float, float angle, const String& soundOverride)
{
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data) return;
    // The quake and the sprite effects must stay above the SilentMode() return: a quiet copy that
    // skipped them would no longer match the step it copies.
    play_quake_on_gameplay(feedback);
    if (data->spriteEffectData && source) add_sprite_effect(source->sprite.get(), feedback, true);
    if (data->receiverSpriteEffectData && receiver) add_sprite_effect(receiver->sprite.get(), feedback, false);
    if (SilentMode()) return;

    // The receiver carries the sound; without one it is posted at the hit's position.
    if (com::View()) {
        const std::string_view name = sound_name(*data, soundOverride);
        if (receiver) object_sound::post_with_view(name, *receiver);
        else post_at(name, position);
    }

    // The particles sit just in front of the nearer party and just behind the
    // farther one; without either party, at the hit's own depth.
    std::optional<float> front;
    // With the receiver at z = 0.5 and the source at 0.2, front is 0.5 and back is 0.2, so the
    // particles go to 0.51 and 0.19.
    std::optional<float> back;
    for (PhysicalObjectBase* party : {receiver, source}) {
        if (!party) continue;
        const float z = object_sound::sprite_position(*party).z;
        front = front ? std::max(*front, z) : z;
        back = back ? std::min(*back, z) : z;
    }
    Vec3 burstPosition = position;
    // A position of exactly zero on all axes suppresses the front particle, but not the back one
    // below.
    if (data->particleDataRef.IsNotNull() && !(position.x == 0 && position.y == 0 && position.z == 0)) {
        burstPosition.z = front.value_or(position.z) + depthStep;
        // The direction is negated, so a hit with direction 1 spawns a flipped particle; the
        // emitter below gets it unchanged.
        spawn_particle(*data, data->particleDataRef, burstPosition, -direction, angle, true);
    }
    if (data->backParticleDataRef.IsNotNull()) {
        burstPosition.z = back.value_or(position.z) - depthStep;
        spawn_particle(*data, data->backParticleDataRef, burstPosition, -direction, angle, true);
    }
    play_full_screen_effect(feedback);
    play_rumble(data->rumbleDataRef, source);
    play_rumble(data->receiverRumbleDataRef, receiver);
    play_global_rumble(*data);
    // burstPosition keeps the last depth written: the back particle's if there was one, else the
    // front's, else the hit's own.
    if (data->particleEmitter) data->particleEmitter->emit_burst(burstPosition, direction);
}

void play_on_animated_sprite(AssetRef_s<FeedbackData>& feedback, AnimatedSprite* sprite, float,
                             PhysicalObjectBase* owner, const String& soundOverride)
{
    if (!sprite) throw ArgumentNullException("sprite");
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data) return;
    play_quake_on_gameplay(feedback);
    // An emitter is also handed over through the sprite here; unlike the hit and position players,
    // this one makes no emit_burst() call.
    if (data->spriteEffectData || data->particleEmitter) sprite->add_feedback(feedback, true);
    if (SilentMode()) return;

    const std::string_view name = sound_name(*data, soundOverride);
    const Vec3 spritePosition{static_cast<float>(sprite->position.x), static_cast<float>(sprite->position.y),
                              static_cast<float>(sprite->position.z)};
    if (!owner) {
        // The menu posts without a position and so needs no view; a positioned sound does, as does
        // one on the owner.
        if (is_menu_session()) audio::post_event(name);
        else if (com::View()) post_at(name, spritePosition);
    } else if (com::View()) {
        object_sound::post_with_view(name, *owner);
    }

    // Particles face the way the sprite does: a flipped sprite gives -1, which spawn_particle()
    // turns back into flipX.
    const float direction = sprite->flipX ? -1.0f : 1.0f;
    if (data->particleDataRef.IsNotNull())
        spawn_particle(*data, data->particleDataRef, {spritePosition.x, spritePosition.y, spritePosition.z + depthStep},
                       direction, 0.0f, true);
    if (data->backParticleDataRef.IsNotNull())
        spawn_particle(*data, data->backParticleDataRef,
                       {spritePosition.x, spritePosition.y, spritePosition.z - depthStep}, direction, 0.0f, true);
    play_full_screen_effect(feedback);
    // A null owner is fine here, since player_of() then finds no pad.
    play_rumble(data->rumbleDataRef, owner);
    play_global_rumble(*data);
}

void play_on_physical_object(AssetRef_s<FeedbackData>& feedback, PhysicalObjectBase* physObj, float value,
                             const String& soundOverride)
{
    if (!physObj) throw ArgumentNullException("physObj");
    // An object without a sprite raises the sprite error inside the call. With no feedback
    // reference, the override can still sound on the object, in the last line.
    if (feedback.IsNotNull()) {
        play_on_animated_sprite(feedback, physObj->sprite.get(), value, physObj, soundOverride);
        return;
    }
    if (!SilentMode() && com::View()) object_sound::post_with_view(soundOverride.view_or_empty(), *physObj);
}

// The unnamed float has no effect. onGameplayPlane is passed to both particles but does not affect
// the sound or the burst.
void play_at_position(AssetRef_s<FeedbackData>& feedback, Vec3 position, float direction, float, bool onGameplayPlane)
{
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data) return;
    play_quake_on_gameplay(feedback);
    if (SilentMode()) return;
    if (com::View()) post_at(data->soundCueData.view_or_empty(), position);
    if (data->particleDataRef.IsNotNull())
        spawn_particle(*data, data->particleDataRef, {position.x, position.y, position.z + depthStep}, direction, 0.0f,
                       onGameplayPlane);
    if (data->backParticleDataRef.IsNotNull())
        spawn_particle(*data, data->backParticleDataRef, {position.x, position.y, position.z - depthStep}, direction,
                       0.0f, onGameplayPlane);
    play_full_screen_effect(feedback);
    play_global_rumble(*data);
    // The burst uses the position as given, without the depth step of the particles.
    if (data->particleEmitter) data->particleEmitter->emit_burst(position, direction);
}

void play_globally(AssetRef_s<FeedbackData>& feedback, float)
{
    const std::shared_ptr<FeedbackData> data = asset_ref_report::get_or_report(feedback);
    if (!data) return;
    play_quake_on_gameplay(feedback);
    if (SilentMode()) return;
    // This sound has no position, so it needs no view, unlike those of the other players during
    // gameplay.
    audio::post_event(data->soundCueData.view_or_empty());
    play_full_screen_effect(feedback);
    play_global_rumble(*data);
}

AnimatedParticlesManager::ParticleSprite* spawn_particle(const FeedbackData& data,
                                                         AssetRef_s<AnimatedSpriteData>& sprite, Vec3 position,
                                                         float direction, float angle, bool onGameplayPlane)
{
    // Drawn before a particle is requested, so a failed spawn still advances the generator.
    // Rotation, direction, distance and scale are drawn in this order, and changing it changes the
    // results of a given random sequence.
    const float rotation =
        utils::random.get_float_around(angle + data.particleBaseRotation, data.particleRandomRotation);
    AnimatedParticlesManager::ParticleSprite* particle = com::spawn_particle(sprite);
    if (!particle) return nullptr;
    particle->onGameplayPlane = onGameplayPlane;
    const Vec2 offsetDirection = utils::random.get_direction();
    const float offsetLength = utils::random.get_float() * data.particleRandomDistance;
    particle->position = {Fix::from_float(position.x + offsetLength * offsetDirection.x),
                          Fix::from_float(position.y + offsetLength * offsetDirection.y), Fix::from_float(position.z)};
    particle->flipX = direction < 0;
    // One random amount is added to both axes: a scale of (1, 2) with s = 0.1 becomes (1.1, 2.1),
    // not a proportional growth.
    const float s = utils::random.get_float_around(0.0f, data.particleRandomScale);
    particle->scale = {data.particleScale.x + s, data.particleScale.y + s};
    // The angle is summed in degrees and converted once: a hit angle of 30 plus a base of 60, with
    // no random part, gives about 1.571 radians.
    particle->rotation = Fix::from_float(rotation * degreesToRadians);
    particle->set_animation(-1);
    return particle;
}

void log_sound(AssetRef_s<FeedbackData>&, const String&) {}

}  // namespace feedback_data
