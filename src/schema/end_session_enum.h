#pragma once
// com_to_meta_game::EndSessionEnum: how the running game asks the meta-game
// to end its session. The game state stores it; the meta-game reads it
// after each step.

#include "persistence/record.h"

#include <cstdint>

namespace com_to_meta_game {

enum class EndSessionEnum : int32_t {
    none = 0,
    success = 1,
    gameOver = 2,
};
KEX_ENUM(EndSessionEnum, none, success, gameOver)

}  // namespace com_to_meta_game
