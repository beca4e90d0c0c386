#pragma once
// ActionEnum: the input actions of the whole program. 1 to 12 are the menu
// and shell actions, `jump` (13) to `starMove` (18) the six gameplay actions
// that the control settings bind; `actionCount` is a declared value and is
// stored and read like the others.

#include "core/record.h"

#include <cstdint>

enum class ActionEnum : int32_t {
    none = 0,
    menuUp = 1,
    menuDown = 2,
    menuLeft = 3,
    menuRight = 4,
    select = 5,
    cancel = 6,
    pause = 7,
    changeView = 8,
    option1 = 9,
    option2 = 10,
    tabLeft = 11,
    tabRight = 12,
    jump = 13,
    attack = 14,
    specialAttack = 15,
    pickupThrow = 16,
    backAttack = 17,
    starMove = 18,
    actionCount = 19,
};
KEX_ENUM(ActionEnum, none, menuUp, menuDown, menuLeft, menuRight, select, cancel, pause, changeView, option1, option2,
         tabLeft, tabRight, jump, attack, specialAttack, pickupThrow, backAttack, starMove, actionCount)
