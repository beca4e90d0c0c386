#include "gameplay/game.h"

namespace game {

thread_local std::shared_ptr<GameState> state;

std::shared_ptr<LevelState> get_LevelState()
{
    if (state == nullptr || state->levelStateList.Count() == 0) return nullptr;
    return state->get_ActiveLevelState();
}

}  // namespace game
