#include "schema/player_state.h"

#include "persistence/type_of.h"

bool PlayerState_s::is_equal_to(const PlayerState_s& other) const
{
    return type_build::equal_declared_members(type_of<PlayerState_s>(), this, &other);
}
