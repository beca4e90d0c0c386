#pragma once
// Small look-ups the move engine and the neutral states share, on a
// character and its sprite: the held weapon, the player's stars, the
// standard animation slots and the training display of an input. None of
// them allocates; each reads only what it is given and the current game.

#include "gameplay/characters/character.h"
#include "schema/animation_enum.h"
#include "schema/move_vocabulary.h"
#include "schema/player_state.h"

#include <cstdint>

class WeaponData;

namespace move_rules {

// The weapon of the held pickup, or none.
const WeaponData* held_weapon(const Character& character);
// The character's player's run state, or none (no player, or a slot beyond the game's).
PlayerState_s* player_state(const Character& character);
// The player's stars (none for a character of no player or a slot beyond the game's).
int32_t star_count(const Character& character);
void add_stars(const Character& character, int32_t delta);
// The sprite plays the animation filling that standard slot.
bool anim_is(AnimatedSprite& sprite, AnimationEnum slot);
// Sets a standard animation directly: its mode, direction and frame
// duration; the frame at 0 (or `frame`); no frame command runs.
void set_standard_animation(AnimatedSprite& sprite, AnimationEnum slot, AnimatedSprite::AnimationMode mode,
                            bool forward, float frameDuration, Fix frame = Fix());
// Plays an animation by name at its own speed, forward, from frame 0, with the first frame's commands.
void play_by_name(AnimatedSprite& sprite, const String& name, AnimatedSprite::AnimationMode mode);
// The training display of an input, only while a view is installed.
void show_command(MoveConditionEnum button, MoveCommandEnum command, float direction, RawButtonEnum raw);
// -1.0 when the sprite is flipped, else 1.0.
float sprite_facing(const Character& character);
// A controller's single-precision direction as a Fix (x 65536, truncated).
Fix to_fix(float value);
// The player's controller of the character, or none.
PlayerCharacterController* player_controller(const Character& character);

}  // namespace move_rules
