// Whether a character is being comboed: in a hit or dying state, or lying
// on the ground in free training.
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_controller.h"
#include "gameplay/characters/character_state.h"
#include "gameplay/game.h"
#include "schema/meta_game_config_data.h"

bool Character::get_IsBeingComboed() const
{
    using K = CharacterStateKind;
    const K kind = StateKind();
    if (kind == K::StandHit || kind == K::CrouchHit || kind == K::AirHit || kind == K::StandDie || kind == K::AirLightHit)
        return true;
    return kind == K::OnGround && game::IsFreeTraining();
}
