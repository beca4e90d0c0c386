/*
 * Compares player records through their type description, so no member is named here, and maps
 * each move to its own flag.
 */
#include "schema/player_state.h"

#include "persistence/type_of.h"
#include "schema/meta_game_config_data.h"

bool PlayerState_s::is_equal_to(const PlayerState_s& other) const
{
    return type_build::equal_declared_members(type_of<PlayerState_s>(), this, &other);
}

bool PlayerState_s::is_alternate_move_selected(AlternateMoveEnum move) const
{
    // A move added to the enum reads as false until it gets a case here.
    switch (move) {
    case AlternateMoveEnum::blitz: return alternativeBlitz;
    case AlternateMoveEnum::neutralSpecial: return alternativeNeutralSpecial;
    case AlternateMoveEnum::forwardSpecial: return alternativeForwardSpecial;
    case AlternateMoveEnum::airSpecial: return alternativeAirSpecial;
    case AlternateMoveEnum::starMove: return alternativeStarMove;
    default: return false;
    }
}
