/*
 * Turns a spawner marker's slot number into a sprite standing on the marker. update() first asks
 * shows(), then has sprite_path() resolve the slot to a sprite path and, for a spawnable
 * character, its definition, from which add_character_looks() adds effects. The sprite lives in
 * the marker's spawnPreview and is reused, with its path, animation and position set afresh on
 * each update. colour() depends on the frame number alone and touches no state.
 */
#include "gameplay/objects/pickup_preview.h"
#include "gameplay/objects/object_effects.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/game_program_links.h"
#include "schema/character_data.h"
#include "schema/commands/camera_commands.h"
#include "schema/commands/flow_commands.h"
#include "schema/destroyable_object_data.h"
#include "schema/pickup_data.h"

#include <cmath>
#include <memory>

namespace pickup_preview {

namespace {

using Spawnable = MetaGameConfigData::FreeTrainingSpawnable;

// Slots from this one on are the players' own markers (player id = slot - 6).
constexpr int32_t firstPlayerSlot = 6;

const String onGround("OnGround");
const String stand("Stand");

// What the marker's slot shows: its sprite data's path (blank for none) and,
// for a character, the definition whose looks the preview carries.
String sprite_path(int32_t slot, std::shared_ptr<CharacterData>& character)
{
    // Slot 6 is player 0 and slot 7 player 1. This branch leaves `character` empty, so update()
    // adds no definition looks to a player's preview.
    if (slot >= firstPlayerSlot) {
        const std::shared_ptr<Character> player = game::get_character_by_player_id(slot - firstPlayerSlot);
        return player && player->sprite ? player->sprite->dataRef.Path() : String();
    }
    const std::shared_ptr<Spawnable> spawnable = game_program_links::get().freeTrainingSpawnable(slot);
    // A missing spawnable fails all three casts and ends at the blank path, so it needs no test of
    // its own.
    if (auto* kind = dynamic_cast<Spawnable::Character*>(spawnable.get())) {
        character = kind->dataRef.get();
        return character ? character->spriteDataRef.Path() : String();
    }
    if (auto* kind = dynamic_cast<Spawnable::Weapon*>(spawnable.get())) {
        const std::shared_ptr<PickupData> pickup = kind->dataRef.get();
        return pickup ? pickup->spriteRef.Path() : String();
    }
    if (auto* kind = dynamic_cast<Spawnable::Destroyable*>(spawnable.get())) {
        const std::shared_ptr<DestroyableObjectData> destroyable = kind->dataRef.get();
        return destroyable ? destroyable->spriteRef.Path() : String();
    }
    return String();
}

// A character's lasting looks: its permanent feedback and the feedbacks its
// once-only events play when it doubles as a player.
void add_character_looks(AnimatedSprite& preview, CharacterData& character)
{
    if (!String::IsNullOrEmpty(character.permanentFeedback.Path())) object_effects::add(preview, character.permanentFeedback);
    if (character.eventArray.is_null()) return;
    for (const std::shared_ptr<CharacterData::Event>& event : character.eventArray) {
        // Only the kind of the condition is looked at; it is never evaluated here, so the look
        // appears whether or not the condition would hold.
        if (!event || !event->once || !dynamic_cast<FunctionData::has_double_as_player*>(event->condition.get())) continue;
        if (auto* play = dynamic_cast<FunctionData::play_feedback*>(event->action.get()))
            object_effects::add(preview, play->feedbackDataRef);
    }
}

}  // namespace

bool shows(PickupInstance& marker)
{
    const std::shared_ptr<PickupData> data = marker.get_PickupData();
    // The index test must stay beside CanBeGrabbed(), which is true for ordinary pickups as well;
    // only for a spawner marker does it mean that spawners are being placed.
    return data && data->trainingSpawnerIndex >= 0 && marker.CanBeGrabbed() && marker.position.y == Fix() &&
           marker.speed.y == Fix() && marker.AnimationName() == onGround;
}

void update(PickupInstance& marker)
{
    if (!shows(marker)) return;
    if (!marker.spawnPreview) marker.spawnPreview = std::make_shared<AnimatedSprite>(String());
    AnimatedSprite& preview = *marker.spawnPreview;
    std::shared_ptr<CharacterData> character;
    const String path = sprite_path(marker.get_PickupData()->trainingSpawnerIndex, character);
    // The path is stored before the blank test, so a slot that no longer resolves to a sprite
    // clears the preview's old path instead of keeping it.
    preview.dataRef.set_Path(path);
    if (String::IsNullOrEmpty(path)) return;
    // Runs on each update; add() skips the looks that already play, so they do not pile up.
    if (character) add_character_looks(preview, *character);
    const std::shared_ptr<AnimatedSpriteData> data = preview.dataRef.get();
    const int32_t standId = data ? data->get_animation_id(stand) : -1;
    // Sprites without a "Stand" animation, or whose data does not resolve, fall back to animation
    // 0.
    preview.animationId = standId >= 0 ? standId : 0;
    preview.Mode = AnimatedSprite::AnimationMode::Loop;
    preview.flipX = marker.flipX;
    preview.position = marker.position;
}

Color_s colour(int32_t framesElapsed)
{
    // The factor swings between 0.9 and 1.1. At 0.75 radians a frame, one pulse takes about 8.4
    // frames.
    return Color_s(0x30507080u) * (std::sin(static_cast<float>(framesElapsed) * 0.75f) * 0.1f + 1.0f);
}

}  // namespace pickup_preview
