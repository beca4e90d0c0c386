#pragma once
// The one game state the session steps, as the session sees it. The session
// sits below the simulation, so it never names the game state's class: the
// program installs newSteppedGameHandler at start-up (it makes a GameState
// from the current meta-game state), and tests install a stand-in.
//
// Threads: the main thread.

#include "schema/player_frame_inputs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace online {

using FrameInputs = std::array<com_to_meta_game::PlayerFrameInputs_s, 4>;

class SteppedGame {
public:
    virtual ~SteppedGame() = default;
    // Frames stepped since creation (0 for a new game).
    virtual int32_t framesElapsed() const = 0;
    // Exactly one frame, with one input per slot index (neutral for slots
    // without a player).
    virtual void advance_one_frame(const FrameInputs& inputs) = 0;
};

// Makes and initialises the game of a new session from the session's
// meta-game state; raises what the game's initialisation raises. Until the
// program installs one, it raises InvalidOperationException.
extern std::function<std::shared_ptr<SteppedGame>()> newSteppedGameHandler;

}  // namespace online
