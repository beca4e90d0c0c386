// A lying pickup under a level quake: a small hop whose height the game's
// generator draws.
#include "gameplay/objects/pickup_instance.h"

#include "gameplay/game.h"

void PickupInstance::apply_quake(Fix strength)
{
    speed.y = strength * game::Random().get_fix(Fix(6554), Fix(16384));
}
