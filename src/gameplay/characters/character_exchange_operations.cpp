// What the grab pass and the damage rules ask of a character and of any
// physical object, in the forms that hold until the characters' own grab and
// bonus rules land: nobody grabs, a player's damage factor is 1.0 and only an
// object's own carried bonuses count. The queries that need nothing more
// (being comboed, cleaning the held list) are already whole.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "schema/meta_game_config_data.h"

bool Character::grab_first_check(bool& /*isAirGrab*/, bool& /*second*/) { return false; }

bool Character::grab_second_check(Character& /*target*/, bool /*isAirGrab*/, bool /*second*/,
                                  std::shared_ptr<CharacterData::Move>& /*move*/)
{
    return false;
}

void Character::do_grab(Character& target, const std::shared_ptr<CharacterData::Move>& /*move*/, bool /*inAir*/,
                        bool /*toGround*/, bool /*onlyTarget*/, bool /*bringDown*/, bool /*resetSpeeds*/)
{
    grabbedCharacterUidList.Add(target.uid);
}

void Character::clean_grabbed_character_list()
{
    for (int32_t i = grabbedCharacterUidList.Count() - 1; i >= 0; --i) {
        const auto held = std::dynamic_pointer_cast<Character>(game::get_physical_object_from_uid(grabbedCharacterUidList[i]));
        if (!held || !dynamic_cast<StandHit*>(held->state.get())) grabbedCharacterUidList.RemoveAt(i);
    }
}

// Held characters are released by the grab rules; until they land, nobody is
// held beyond the list itself.
void Character::ungrab() { grabbedCharacterUidList.Clear(); }

void Character::get_back_banked_life(const CharacterData::Hit& /*hit*/, Character& /*target*/) {}

bool Character::get_IsBeingComboed() const
{
    const CharacterState* current = state.get();
    if (dynamic_cast<const StandHit*>(current) || dynamic_cast<const CrouchHit*>(current) ||
        dynamic_cast<const AirHit*>(current) || dynamic_cast<const StandDie*>(current) ||
        dynamic_cast<const AirLightHit*>(current))
        return true;
    return game::IsFreeTraining() && dynamic_cast<const OnGround*>(current) != nullptr;
}

Fix Character::get_player_damage_taken_multiplier(bool /*force*/) { return Fix::from_int(1); }
