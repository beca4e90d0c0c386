#pragma once
// UiEventTypeEnum: the HUD events a GUI element can react to, stored by the
// show-on-event component.

#include "core/record.h"

#include <cstdint>

enum class UiEventTypeEnum : int32_t {
    gotHit = 0,
    didSpecialMove = 1,
    bankedLifeRegain = 2,
    pickupLife = 3,
    pickupScore = 4,
    revive = 5,
    newStage = 6,
    newBoss = 7,
    scripting = 8,
    falling = 9,
    toxicDamage = 10,
    comboBreak = 11,
    comboTotalBonus = 12,
    comboScore = 13,
};
KEX_ENUM(UiEventTypeEnum, gotHit, didSpecialMove, bankedLifeRegain, pickupLife, pickupScore, revive, newStage, newBoss,
         scripting, falling, toxicDamage, comboBreak, comboTotalBonus, comboScore)
