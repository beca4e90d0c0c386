#pragma once
// AnimationEnum: the standard animation slots an animated-sprite asset
// fills by animation name ("Stand", "Walk", ...); count is the number of
// slots. Never stored.

#include <array>
#include <cstdint>
#include <string_view>

enum class AnimationEnum : int32_t {
    Stand, Walk, Turn, Crouch, Crouched, CrouchTurn, JumpStart, Land, HitGround, StandUp, FrontShift, BackShift,
    Dash, BackDashBegin, BackDash, BackDashEnd, PrepareDash, Die, StandHitHigh, CrouchHit, CrouchHitBack, AirHit,
    Guard, Brenvik, GuardHit, CrouchGuard, CrouchedGuard, CrouchGuardHit, count
};

inline constexpr int32_t animationSlotCount = static_cast<int32_t>(AnimationEnum::count);

// The slots' names in value order: the animation names that fill them.
inline constexpr std::array<std::string_view, animationSlotCount> animationEnumNameArray{
    "Stand", "Walk", "Turn", "Crouch", "Crouched", "CrouchTurn", "JumpStart", "Land", "HitGround", "StandUp",
    "FrontShift", "BackShift", "Dash", "BackDashBegin", "BackDash", "BackDashEnd", "PrepareDash", "Die",
    "StandHitHigh", "CrouchHit", "CrouchHitBack", "AirHit", "Guard", "Brenvik", "GuardHit", "CrouchGuard",
    "CrouchedGuard", "CrouchGuardHit"};
