// What scripts make a character do: walk to a point under the player
// controller's steering, and start a named move.
#include "gameplay/acting_character_scope.h"
#include "gameplay/characters/character.h"
#include "gameplay/characters/character_state.h"

bool Character::auto_goto(FixVec2 destination, Fix direction, Fix jumpMinDistance)
{
    const Fix distance = (destination - LevelSpacePosition()).get_magnitude_can_be_zero();
    const FixVec2 twoSteps = WalkSpeedWithBuffsPhaseStance() * Fix::from_int(2);
    if (distance < twoSteps.x && distance < twoSteps.y) return true;
    _autoGotoPosition = destination;
    _autoGotoDirection = direction;
    _autoGotoJumpMinDistance = jumpMinDistance;
    return false;
}

void Character::force_move(const String& name)
{
    const std::shared_ptr<CharacterData>& data = Data();
    const std::shared_ptr<CharacterData::Move> move = data ? data->get_move(name) : nullptr;
    if (!move || !state) return;
    const ActingCharacterScope acting(*this);
    state->start_move(move);
}
