#pragma once
// AiTokenEnum: the attack tokens AIs share per target (goons, bosses, the
// synchronised elite pair). `count` is a declared value and is stored and
// read like the others.

#include "core/record.h"

#include <cstdint>

enum class AiTokenEnum : int32_t {
    goonAttack = 0,
    bossAttack = 1,
    eliteSynchro1 = 2,
    count = 3,
};
KEX_ENUM(AiTokenEnum, goonAttack, bossAttack, eliteSynchro1, count)
