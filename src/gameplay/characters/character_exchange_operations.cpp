// What the grab and hit passes and the damage rules ask of a character and
// of any physical object, in the forms that hold until the characters' own
// grab, hit-reception and bonus rules land: nobody grabs, no hit lands, a
// player's damage factor is 1.0 and only an object's own carried bonuses
// count. The queries that need nothing more (being comboed, the timed super
// armour, cleaning the held list) are already whole.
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

void Character::receive_hit(PhysicalObjectBase* /*source*/, const std::shared_ptr<CharacterData::Hit>& /*hit*/,
                            Vec3 /*position*/)
{
}

void Character::update_body_hit_and_wall_bounce() {}
void Character::pre_update_move_hit() {}
void Character::update_trade_hit() {}
void Character::update_move_hit() {}

bool Character::get_IsBeingComboed() const
{
    const CharacterState* current = state.get();
    if (dynamic_cast<const StandHit*>(current) || dynamic_cast<const CrouchHit*>(current) ||
        dynamic_cast<const AirHit*>(current) || dynamic_cast<const StandDie*>(current) ||
        dynamic_cast<const AirLightHit*>(current))
        return true;
    return game::IsFreeTraining() && dynamic_cast<const OnGround*>(current) != nullptr;
}

bool Character::get_SuperArmor() const { return superArmorTimer > 0 || specialContinualInvincibleTimer > 0; }

Fix Character::get_player_damage_taken_multiplier(bool /*force*/) { return Fix::from_int(1); }
