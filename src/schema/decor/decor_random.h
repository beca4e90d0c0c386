#pragma once
// The decor's uniform draw: a raw sample of a generator times 2^-31, in
// [0, 1). The decor draws from the presentation generator or a generator of
// its own, never from the game state's.

#include "core/random_generator.h"

inline float decor_unit_draw(RandomGenerator& generator)
{
    return static_cast<float>(generator.InternalSample()) * 4.656612873077393e-10f;
}
