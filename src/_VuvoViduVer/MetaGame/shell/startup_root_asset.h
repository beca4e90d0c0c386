#pragma once
// The root asset that start-up and the loading screens load with everything
// it depends on: "MetaGameConfig", the meta-game configuration record
// (MetaGameConfigData). Tests point rootAssetProvider elsewhere.
//
// Threads: the main thread only.

#include "persistence/asset_id.h"

#include <functional>

namespace program {

extern std::function<AssetId_s()> rootAssetProvider;
inline AssetId_s root_asset()
{
    return rootAssetProvider();
}

}  // namespace program
