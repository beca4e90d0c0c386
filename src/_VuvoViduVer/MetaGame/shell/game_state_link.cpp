/*
 * Gives the online session its maker of games, and reaches back through the session's confirmed
 * game to the simulation's state.
 */
#include "_VuvoViduVer/MetaGame/shell/game_state_link.h"

#include "platform/online/online_session.h"

namespace program {

void install_game_state_link()
{
    online::newSteppedGameHandler = []() -> std::shared_ptr<online::SteppedGame> {
        auto game = std::make_shared<SteppedGameState>();
        game->state->initialize(false);
        return game;
    };
}

std::shared_ptr<GameState> confirmed_game_state()
{
    // The cast yields null both without a game and for another type of game.
    const auto game = std::dynamic_pointer_cast<SteppedGameState>(online::ConfirmedState());
    return game ? game->state : nullptr;
}

}  // namespace program
