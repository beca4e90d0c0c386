#pragma once
// GamePadState_s: one pad as the input layer keeps it after shaping: whether
// it is connected, the shaped left stick (y up) and the ten buttons the
// program uses. Main thread only.

#include "schema/game_pad_enums.h"

#include <cstdint>

struct GamePadState_s {
    bool isConnected = false;
    float stickX = 0.0f;
    float stickY = 0.0f;
    bool a = false;
    bool b = false;
    bool x = false;
    bool y = false;
    bool lb = false;
    bool rb = false;
    bool lt = false;
    bool rt = false;
    bool start = false;
    bool back = false;

    // The face buttons, shoulders, triggers, start and back by their
    // position; Up, Down, Left, Right by the stick's sign; false otherwise.
    bool is_pressed(GamePadButtonEnum button) const;
    // Sets the ten buttons.
    void reset_buttons(bool value);
    // Some value from none to Right pressed.
    bool is_any_button_pressed() const;
    // Some button pressed or the stick off centre.
    bool is_any_pressed() const;
};
