#pragma once
// How the online session, which sits below the simulation, makes and steps
// the game state: install_game_state_link points online::newSteppedGameHandler
// at a maker of a GameState initialised (not quiet) from the session's
// meta-game state, stepped with quiet false. confirmed_game_state gives the
// GameState the session steps, none outside a game.
//
// Threads: the main thread.

#include "gameplay/game_state.h"
#include "platform/online/stepped_game.h"

#include <memory>

namespace program {

// The session's game: one GameState, stepped one frame per known input.
class SteppedGameState : public online::SteppedGame {
public:
    std::shared_ptr<GameState> state = std::make_shared<GameState>();

    int32_t framesElapsed() const override { return state->framesElapsed; }
    void advance_one_frame(const online::FrameInputs& inputs) override { state->advance_one_frame(inputs, false); }
};

void install_game_state_link();
std::shared_ptr<GameState> confirmed_game_state();

}  // namespace program
