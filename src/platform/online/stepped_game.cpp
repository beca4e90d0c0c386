/*
 * Gives the handler a throwing default, so a call before installation fails instead of returning
 * null.
 */
#include "platform/online/stepped_game.h"

#include "core/exceptions.h"

namespace online {

std::function<std::shared_ptr<SteppedGame>()> newSteppedGameHandler = []() -> std::shared_ptr<SteppedGame> {
    throw InvalidOperationException("No game state maker is installed.");
};

}  // namespace online
