#pragma once
// CharacterSound: a fighter's own sound object (its uid) as the audio layer
// sees it. Before an event is posted on it, its switches say who it is
// ("Player": "True" for a player's fighter outside versus games, "False"
// for one a player's fighter hit last, "Other" otherwise; "character": the
// definition's audio switch; "object_type": "character"), what it and its
// last attacker hold ("Weapon", "SourceWeapon": the last path component of
// the held pickup's definition, "none" without one), and its game parameter
// "Stamina" is its stamina in percent of the maximum (0 for a maximum of 0
// or less).
//
// character_sound::post posts an event on it only while a view is
// installed and the step is not quiet, so a copy stepped on another thread
// never reaches the sound engine.
//
// Main thread, with the game state (the last attacker is found by uid in
// the current level).

#include "sound_engine/sound_object.h"

#include <string_view>

class Character;
class PickupInstance;

class CharacterSound final : public ISoundObject {
public:
    explicit CharacterSound(Character& character) : _character(character) {}

    uint32_t sound_object_id() const override;
    std::string DisplayName() const override { return "Character"; }
    Vec3 sound_display_position() const override;
    void setup_wwise_before_post_event() override;

private:
    Character& _character;
};

namespace character_sound {

// The "Player" switch's value for the character.
std::string_view player_switch(const Character& character);
// The "Weapon" switch's value for a held pickup (none: "none").
std::string_view weapon_switch(const PickupInstance* pickup);
// stamina x 100 / maxStamina, 0 without a positive maximum.
float stamina_percent(const Character& character);

void post(std::string_view event, Character& character);

}  // namespace character_sound
