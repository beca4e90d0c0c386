/*
 * Resolves the root configuration record and, through its references, the global assets, graphics
 * and survival records. Each getter calls get_strict anew, so no resolved pointer is kept in this
 * namespace.
 */
#include "platform/main_root_content.h"

namespace main_ {

AssetRef_s<MetaGameConfigData> metaGameConfigRef{String("MetaGameConfig")};

std::shared_ptr<MetaGameConfigData> get_MetaGameConfig()
{
    return metaGameConfigRef.get_strict();
}

std::shared_ptr<GlobalAssetsData> get_Globals()
{
    return get_MetaGameConfig()->globalAssets.get_strict();
}

std::shared_ptr<GraphicsConfigData> get_GraphicsConfig()
{
    return get_MetaGameConfig()->graphicsConfig.get_strict();
}

std::shared_ptr<SurvivalConfigData> get_SurvivalConfig()
{
    return get_MetaGameConfig()->survivalConfig.get_strict();
}

}  // namespace main_
