#pragma once
// WeaponTypeEnum: the kind of a weapon. A weapon record names its own kind,
// a move names the kind of weapon it is performed with, and survival bonuses
// on destroyables name a kind to hand out; the number is what is stored.

#include "core/record.h"

#include <cstdint>

enum class WeaponTypeEnum : int32_t {
    none = 0,
    pipe = 1,
    bat = 2,
    katana = 3,
    knife = 4,
    vial = 5,
    taser = 6,
    butcherKnife = 7,
    halberd = 8,
    tonfa = 9,
    umbrella = 10,
    trident = 11,
    ignore = 12,
};
KEX_ENUM(WeaponTypeEnum, none, pipe, bat, katana, knife, vial, taser, butcherKnife, halberd, tonfa, umbrella, trident,
         ignore)
