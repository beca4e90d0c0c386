/*
 * Lets the online layer step the program's game through the SteppedGame interface without knowing
 * its type: the installed handler wraps a fresh GameState, and confirmed_game_state unwraps the
 * confirmed one.
 */
#include "_VuvoViduVer/MetaGame/game_state_link.h"

#include "platform/online/online_session.h"
#include "platform/online/stepped_game.h"

namespace program {

namespace {

class SteppedGameState final : public online::SteppedGame {
public:
    std::shared_ptr<GameState> state = std::make_shared<GameState>();

    int32_t framesElapsed() const override { return state->framesElapsed; }
    void advance_one_frame(const online::FrameInputs& inputs) override { state->advance_one_frame(inputs, false); }
};

}  // namespace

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
    // Null comes back both without a confirmed state and with one of another type.
    const auto game = std::dynamic_pointer_cast<SteppedGameState>(online::ConfirmedState());
    return game ? game->state : nullptr;
}

}  // namespace program
