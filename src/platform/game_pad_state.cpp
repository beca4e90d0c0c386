/*
 * Answers button questions about one pad from its ten button flags and its stick, whose sign
 * stands in for the four directions.
 */
#include "platform/game_pad_state.h"

bool GamePadState_s::is_pressed(GamePadButtonEnum button) const
{
    switch (button) {
    case GamePadButtonEnum::A_Cross_B_DownButton: return a;
    case GamePadButtonEnum::B_Circle_A_RightButton: return b;
    case GamePadButtonEnum::X_Square_Y_LeftButton: return x;
    case GamePadButtonEnum::Y_Triangle_X_UpButton: return y;
    case GamePadButtonEnum::LB_L1_L: return lb;
    case GamePadButtonEnum::RB_R1_R: return rb;
    case GamePadButtonEnum::LT_L2_ZL: return lt;
    case GamePadButtonEnum::RT_R2_ZR: return rt;
    case GamePadButtonEnum::Menu_Options_Plus: return start;
    case GamePadButtonEnum::ChangeView_TouchPad_Minus: return back;
    // The sign alone decides, with no threshold here: a stick at (0.1, -0.2) is Right and Down at
    // once. Any dead zone must already be applied to the stick.
    case GamePadButtonEnum::Up: return stickY > 0.0f;
    case GamePadButtonEnum::Down: return stickY < 0.0f;
    case GamePadButtonEnum::Left: return stickX < 0.0f;
    case GamePadButtonEnum::Right: return stickX > 0.0f;
    default: return false;
    }
}

void GamePadState_s::reset_buttons(bool value)
{
    // The stick and the connection flag stay as they are, so Up, Down, Left and Right can still
    // read as pressed after a reset.
    a = b = x = y = lb = rb = lt = rt = start = back = value;
}

bool GamePadState_s::is_any_button_pressed() const
{
    // What is_pressed answers for each value, asked of the state at once:
    // every pad is asked every tick.
    return a || b || x || y || lb || rb || lt || rt || start || back || stickY > 0.0f || stickY < 0.0f ||
           stickX < 0.0f || stickX > 0.0f;
}

bool GamePadState_s::is_any_pressed() const
{
    return is_any_button_pressed() || stickX != 0.0f || stickY != 0.0f;
}
