// The fallback order of weapon move lists: close kinds first, the rest in a
// fixed order, so a holder without moves for its weapon uses the nearest kind.
// (pipe is named in full: the C library has a function of that name.)
#include "schema/weapon_data.h"

namespace {
using enum WeaponTypeEnum;
}  // namespace

const std::array<WeaponData::FallbackList, 11> WeaponData::fallbackListByType{{
    {WeaponTypeEnum::pipe, bat, katana, knife, taser, butcherKnife, halberd, tonfa, vial, umbrella, trident},
    {bat, WeaponTypeEnum::pipe, katana, knife, taser, butcherKnife, halberd, tonfa, vial, umbrella, trident},
    {katana, bat, WeaponTypeEnum::pipe, knife, taser, butcherKnife, halberd, tonfa, vial, umbrella, trident},
    {knife, katana, bat, WeaponTypeEnum::pipe, taser, butcherKnife, halberd, tonfa, vial, umbrella, trident},
    {vial, knife, katana, bat, WeaponTypeEnum::pipe, taser, butcherKnife, halberd, tonfa, umbrella, trident},
    {taser, knife, katana, bat, WeaponTypeEnum::pipe, butcherKnife, halberd, tonfa, vial, umbrella, trident},
    {butcherKnife, katana, bat, WeaponTypeEnum::pipe, knife, taser, halberd, tonfa, vial, umbrella, trident},
    {halberd, katana, bat, WeaponTypeEnum::pipe, knife, taser, butcherKnife, tonfa, vial, umbrella, trident},
    {tonfa, katana, bat, WeaponTypeEnum::pipe, knife, taser, halberd, butcherKnife, vial, umbrella, trident},
    {umbrella, katana, bat, WeaponTypeEnum::pipe, knife, taser, halberd, butcherKnife, vial, tonfa, trident},
    {trident, katana, bat, WeaponTypeEnum::pipe, knife, taser, halberd, butcherKnife, vial, tonfa, umbrella},
}};
