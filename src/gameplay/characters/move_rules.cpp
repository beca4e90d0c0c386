/*
 * Gathers guarded look-ups and direct sprite changes for the move code. The weapon and player
 * look-ups give null when a step of their chain is absent, so callers test only the result. Both
 * star functions go through player_state, which holds the one range check on playerId.
 */
#include "gameplay/characters/move_rules.h"

#include "core/exact_cast.h"
#include "gameplay/game.h"
#include "gameplay/game_view_links.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

namespace move_rules {

const WeaponData* held_weapon(const Character& character)
{
    if (!character.heldPickup) return nullptr;
    const std::shared_ptr<PickupData> pickup = character.heldPickup->pickupDataRef.get();
    return pickup ? pickup->weapon.get() : nullptr;
}

PlayerState_s* player_state(const Character& character)
{
    if (!game::state || character.playerId < 0) return nullptr;
    Array<PlayerState_s>& players = game::state->playerStateArray;
    if (players.is_null() || character.playerId >= players.Length()) return nullptr;
    // Points into the game's own array, so the caller does not own it and should not keep it
    // beyond the array's life.
    return &players[character.playerId];
}

int32_t star_count(const Character& character)
{
    const PlayerState_s* player = player_state(character);
    return player ? player->starCount : 0;
}

void add_stars(const Character& character, int32_t delta)
{
    // Does nothing without a player state; the sum is not clamped, so a negative delta needs a
    // sufficient count beforehand.
    if (PlayerState_s* player = player_state(character)) player->starCount += delta;
}

bool anim_is(AnimatedSprite& sprite, AnimationEnum slot)
{
    AnimatedSpriteData* data = sprite.resolved_data();
    if (!data || sprite.animationId < 0) return false;
    return sprite.animationId == data->get_animation_id(slot, true);
}

void set_standard_animation(AnimatedSprite& sprite, AnimationEnum slot, AnimatedSprite::AnimationMode mode,
                            bool forward, float frameDuration, Fix frame)
{
    // The slot is set first so that the values written below stand, whatever this call does to
    // them.
    sprite.set_AnimationEnum(slot);
    sprite.Mode = mode;
    sprite.forward = forward;
    sprite.obsoleteFrameDuration = frameDuration;
    sprite.finished = false;
    sprite.frameDurationMultiplier = Fix::from_int(1);
    sprite.frame = frame;
}

void play_by_name(AnimatedSprite& sprite, const String& name, AnimatedSprite::AnimationMode mode)
{
    sprite.play_animation_scaled(Fix::from_int(-1), name, -1, mode, true, true, Fix());
}

void show_command(MoveConditionEnum button, MoveCommandEnum command, float direction, RawButtonEnum raw)
{
    if (game::has_view()) game_view_links::get().validateCommand(button, command, direction, raw);
}

float sprite_facing(const Character& character) { return character.sprite->flipX ? -1.0f : 1.0f; }

// The cast truncates towards zero: 1.5 becomes raw 98304. The scaled value has to fit in 32 bits,
// so the input must stay within about 32768 either way.
Fix to_fix(float value) { return Fix(static_cast<int32_t>(value * 65536.0f)); }

PlayerCharacterController* player_controller(const Character& character)
{
    return exact_cast<PlayerCharacterController>(character.controller.get());
}

}  // namespace move_rules
