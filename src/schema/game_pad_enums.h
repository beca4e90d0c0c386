#pragma once
// The game-pad enumerations of the settings: the buttons that the pad
// bindings name (each name gives the button's label on an Xbox, a PlayStation
// and a Switch pad, and for the four face buttons their position) and the
// controller family whose button faces and names are shown. Persisted as the
// plain number; `count` is a declared value like the others.

#include "core/record.h"

#include <cstdint>

enum class GamePadButtonEnum : int32_t {
    none = 0,
    A_Cross_B_DownButton = 1,
    B_Circle_A_RightButton = 2,
    X_Square_Y_LeftButton = 3,
    Y_Triangle_X_UpButton = 4,
    LB_L1_L = 5,
    RB_R1_R = 6,
    LT_L2_ZL = 7,
    RT_R2_ZR = 8,
    Menu_Options_Plus = 9,
    ChangeView_TouchPad_Minus = 10,
    Up = 11,
    Down = 12,
    Left = 13,
    Right = 14,
    count = 15,
};
KEX_ENUM(GamePadButtonEnum, none, A_Cross_B_DownButton, B_Circle_A_RightButton, X_Square_Y_LeftButton,
         Y_Triangle_X_UpButton, LB_L1_L, RB_R1_R, LT_L2_ZL, RT_R2_ZR, Menu_Options_Plus, ChangeView_TouchPad_Minus,
         Up, Down, Left, Right, count)

enum class GamePadDisplayTypeEnum : int32_t {
    XboxOne = 0,
    Playstation4 = 1,
    Switch = 2,
};
KEX_ENUM(GamePadDisplayTypeEnum, XboxOne, Playstation4, Switch)
