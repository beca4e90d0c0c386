/*
 * Builds the start-up root asset's id on each call, taking its type from MetaGameConfigData.
 */
#include "_VuvoViduVer/MetaGame/shell/startup_root_asset.h"

#include "persistence/type_of.h"
#include "schema/meta_game_config_data.h"

namespace program {

std::function<AssetId_s()> rootAssetProvider = [] {
    return AssetId_s(String("MetaGameConfig"), type_of<MetaGameConfigData>());
};

}  // namespace program
