#pragma once
// How a sprite layer is drawn: plainly, as an effect layer, or with the elite
// shield. count is a bound, accepted in data.

#include "core/record.h"

#include <cstdint>

enum class SpriteEffectEnum : int32_t { solid = 0, effect = 1, eliteShield = 2, count = 3 };
KEX_ENUM(SpriteEffectEnum, solid, effect, eliteShield, count)
