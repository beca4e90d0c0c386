#pragma once
// Where a world position shows on the screen: part of the game facade that
// the sprites' bounds and the view read, kept below the simulation as it
// needs only the gameplay configuration. Main thread, or any thread once the
// configuration is loaded; allocates nothing.

#include "core/vec3.h"
#include "schema/gameplay_config_data.h"

namespace game {

// Unchanged with the gameplay configuration's perspective3d, else
// (x, y - z, 0). Without a configuration, the latter.
Vec3 world_position_to_display_position(Vec3 p);
// The same with the gameplay configuration already at hand (none: the flat
// form), for callers converting many positions at once: inline, as the
// particles ask it per particle and pass.
inline Vec3 world_position_to_display_position(Vec3 p, const GameplayConfigData* config)
{
    if (config && config->perspective3d) return p;
    return {p.x, p.y - p.z, 0};
}

}  // namespace game
