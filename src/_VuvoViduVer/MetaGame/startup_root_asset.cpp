/*
 * Supplies the start-up root asset's id, looking its type up by name on each call.
 */
#include "_VuvoViduVer/MetaGame/startup_root_asset.h"

#include "persistence/reflection.h"

namespace program {

std::function<AssetId_s()> rootAssetProvider = [] {
    return AssetId_s(String("MetaGameConfig"), reflection::get_type_by_full_name_without_namespace("MetaGameConfigData"));
};

}  // namespace program
