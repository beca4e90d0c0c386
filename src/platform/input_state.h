#pragma once
// The process-wide state of the input layer, shared by its implementation
// files (input_*.cpp); nothing else includes this header.

#include "platform/game_pad_state.h"
#include "schema/action_enum.h"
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
    // Whether anything of a source (pads 0-3, keyboard 4) is pressed or off
    // centre, as polled: the action queries of an idle source answer at once
    // (the menus ask some forty a tick, most of them of idle sources).
    std::array<bool, 5> previousHeld{};
    std::array<bool, 5> currentHeld{};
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

// Jump to star move: the actions a player binds to a key or a button.
inline bool is_gameplay_action(ActionEnum action)
{
    return action >= ActionEnum::jump && action <= ActionEnum::starMove;
}

// What a keyboard or pad configuration binds to a gameplay action; `unbound`
// for any other action.
template <class Config, class Binding>
Binding action_binding(const Config& config, ActionEnum action, Binding unbound)
{
    switch (action) {
    case ActionEnum::jump: return config.jump;
    case ActionEnum::attack: return config.attack;
    case ActionEnum::specialAttack: return config.specialAttack;
    case ActionEnum::pickupThrow: return config.pickupThrow;
    case ActionEnum::backAttack: return config.backAttack;
    case ActionEnum::starMove: return config.starMove;
    default: return unbound;
    }
}

}  // namespace input::detail
