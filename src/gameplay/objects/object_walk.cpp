/*
 * Picks the level to walk; with none, the first MoveNext() returns false.
 */
#include "gameplay/objects/object_walk.h"

#include "gameplay/game.h"
#include "gameplay/game_state.h"

ObjectWalk::ObjectWalk()
{
    const std::shared_ptr<GameState>& state = game::state;
    if (state && state->levelStateList.Count() > 0) _level = state->get_ActiveLevelState().get();
}
