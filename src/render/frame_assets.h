#pragma once
// frame_assets: the configuration records and the sprite drawer's shaders
// that every particle and fighter draw reads, each resolved once per asset cache
// version (and again when the root configuration's path changes) instead of
// once or more per particle under the references' locks. Values inside the
// records are read live through them, so a setting changed in place shows at
// once. Each is resolved only when first asked for, so a caller that needs
// only the gameplay configuration never loads the sprite drawer.
//
// Resolving raises the asset cache's errors for a record that cannot be
// loaded, as the references resolved on their own would; nothing is kept
// then, so the next call tries again. Main thread only; allocates nothing
// while the cache's version holds.

#include "framework/framework_effect.h"
#include "schema/gameplay_config_data.h"
#include "schema/sprite_drawer_data.h"

namespace frame_assets {

// The root configuration's gameplay configuration, or none.
const GameplayConfigData* gameplay_config();
// The sprite drawer in use (sprite_drawer_in_use), or none.
SpriteDrawerData* sprite_drawer();
// The effect of that drawer's plain shader, or none.
fna::Effect* simple_effect();
// The effects of that drawer's lit and shadow shaders, or none.
fna::Effect* rim_light_effect();
fna::Effect* shadow_effect();

}  // namespace frame_assets
