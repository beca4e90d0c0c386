/*
 * Looks up the gameplay configuration on each call and passes it, or null when either
 * configuration is absent, to the inline overload.
 */
#include "sprites/display_position.h"

#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace game {

Vec3 world_position_to_display_position(Vec3 p)
{
    const std::shared_ptr<MetaGameConfigData> meta = main_::get_MetaGameConfig();
    const std::shared_ptr<GameplayConfigData> config = meta ? meta->gameplayConfig.get() : nullptr;
    return world_position_to_display_position(p, config.get());
}

}  // namespace game
