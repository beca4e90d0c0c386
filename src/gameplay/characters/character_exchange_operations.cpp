// Whether a character is being comboed: in a hit or dying state, or lying
// on the ground in free training.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "schema/meta_game_config_data.h"

bool Character::get_IsBeingComboed() const
{
    const CharacterState* current = state.get();
    if (dynamic_cast<const StandHit*>(current) || dynamic_cast<const CrouchHit*>(current) ||
        dynamic_cast<const AirHit*>(current) || dynamic_cast<const StandDie*>(current) ||
        dynamic_cast<const AirLightHit*>(current))
        return true;
    return game::IsFreeTraining() && dynamic_cast<const OnGround*>(current) != nullptr;
}

