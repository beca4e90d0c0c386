#pragma once
// Two enumerations of the game state that level scripting commands set: the
// session mode (normal play, the two cinematic modes, the police attack)
// and the step of the onboarding tutorial.

#include "core/record.h"

#include <cstdint>

enum class GameSessionModeEnum : int32_t {
    gameplay = 0,
    cinematic = 1,
    cinematicWithAi = 2,
    policeAttack = 3,
};
KEX_ENUM(GameSessionModeEnum, gameplay, cinematic, cinematicWithAi, policeAttack)

enum class OnboardingTutorialModeEnum : int32_t {
    none = 0,
    pickup = 1,
    specialFirst = 2,
    special = 3,
    starMove = 4,
    finished = 5,
};
KEX_ENUM(OnboardingTutorialModeEnum, none, pickup, specialFirst, special, starMove, finished)
