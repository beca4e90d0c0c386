#include "gameplay/game.h"

#include "platform/main_root_content.h"
#include "schema/gameplay_config_data.h"
#include "schema/meta_game_config_data.h"

namespace game {

thread_local std::shared_ptr<GameState> state;

std::shared_ptr<LevelState> get_LevelState()
{
    if (state == nullptr || state->levelStateList.Count() == 0) return nullptr;
    return state->get_ActiveLevelState();
}

Fix Gravity()
{
    const Fix gravity = main_::get_MetaGameConfig()->gameplayConfig.get_strict()->gravity;
    return state ? gravity * state->gravityMultiplier : gravity;
}

Vec3 world_position_to_display_position(Vec3 p)
{
    const std::shared_ptr<MetaGameConfigData> meta = main_::get_MetaGameConfig();
    const std::shared_ptr<GameplayConfigData> config = meta ? meta->gameplayConfig.get() : nullptr;
    if (config && config->perspective3d) return p;
    return {p.x, p.y - p.z, 0};
}

}  // namespace game
