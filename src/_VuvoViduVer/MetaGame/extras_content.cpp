/*
 * Finds the extras screen's data in the asset cache, or null before the root content is loaded,
 * since the path comes from its configuration.
 */
#include "_VuvoViduVer/MetaGame/extras_content.h"

#include "_VuvoViduVer/MetaGame/game_screen.h"
#include "persistence/asset_cache.h"
#include "schema/main_root_content.h"

namespace program {

std::shared_ptr<ExtrasScreenData> extras_content()
{
    if (!GameScreen::root_content_loaded()) return nullptr;
    return asset_cache::try_get_asset_in_cache<ExtrasScreenData>(main_::get_MetaGameConfig()->extrasScreen.Path());
}

}  // namespace program
