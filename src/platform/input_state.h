#pragma once
// The process-wide state of the input layer, shared by its implementation
// files (input_*.cpp); nothing else includes this header.

#include "platform/game_pad_state.h"
#include "schema/keyboard_key_enum.h"

#include <array>
#include <cstdint>
#include <vector>

namespace input::detail {

struct InputState {
    std::array<GamePadState_s, 4> previousGamePadStateArray{};
    std::array<GamePadState_s, 4> currentGamePadStateArray{};
    std::vector<KeyboardKeyEnum> previousPressedKeyList;
    std::vector<KeyboardKeyEnum> currentPressedKeyList;
    std::vector<int32_t> tempKeyIdList;
    bool lastPressWasKeyboard = false;
    bool isApple = false;
    std::array<KeyboardKeyEnum, 9> keyFunc{};  // keyFunc1 .. keyFunc9

    InputState();
};

InputState& state();

bool is_key_down(const std::vector<KeyboardKeyEnum>& list, KeyboardKeyEnum key);
// In the current key list and not in the previous one.
bool is_key_struck(KeyboardKeyEnum key);
// keyFunc1 .. keyFunc9 by number.
KeyboardKeyEnum key_func(int32_t number);

}  // namespace input::detail
