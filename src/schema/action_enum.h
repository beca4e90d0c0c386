#pragma once
// The player and menu actions that inputs map to, and which glyph set a
// button face shows. Both are persisted as a varint of the value (settings,
// GUI button faces and inline button images); `actionCount` is a declared
// value and is written and read like the others.

#include "persistence/record.h"

#include <cstdint>

enum class ActionEnum : int32_t {
    none,
    menuUp,
    menuDown,
    menuLeft,
    menuRight,
    select,
    cancel,
    pause,
    changeView,
    option1,
    option2,
    tabLeft,
    tabRight,
    jump,
    attack,
    specialAttack,
    pickupThrow,
    backAttack,
    starMove,
    actionCount,
};
KEX_ENUM(ActionEnum, none, menuUp, menuDown, menuLeft, menuRight, select, cancel, pause, changeView, option1, option2,
         tabLeft, tabRight, jump, attack, specialAttack, pickupThrow, backAttack, starMove, actionCount)

// The current device's glyphs, or always the keyboard's or the pad's.
enum class ButtonDisplayEnum : int32_t { normal, forceKeyboard, forceButton };
KEX_ENUM(ButtonDisplayEnum, normal, forceKeyboard, forceButton)
