#include "schema/main_root_content.h"

#include "persistence/type_of.h"
#include "schema/asset_record_kinds.h"
#include "schema/main_kept_record.h"

namespace main_ {

AssetRef_s<MetaGameConfigData> metaGameConfigRef{String("MetaGameConfig")};

std::shared_ptr<MetaGameConfigData> get_MetaGameConfig()
{
    // Asked some ninety times a frame by the view and the simulation: kept
    // per thread, as the reference takes a lock at each resolve.
    thread_local KeptRecord<MetaGameConfigData> kept;
    return kept.shared([] { return metaGameConfigRef.get_strict(); });
}

std::shared_ptr<GlobalAssetsData> get_Globals()
{
    // Asked many times a frame by the simulation: kept per thread, since
    // quiet copies step on other threads.
    thread_local KeptRecord<GlobalAssetsData> kept;
    return kept.shared([] { return get_MetaGameConfig()->globalAssets.get_strict(); });
}

std::shared_ptr<GraphicsConfigData> get_GraphicsConfig()
{
    // Asked by every sprite the view draws: kept per thread.
    thread_local KeptRecord<GraphicsConfigData> kept;
    return kept.shared([] { return get_MetaGameConfig()->graphicsConfig.get_strict(); });
}

std::shared_ptr<SurvivalConfigData> get_SurvivalConfig()
{
    return get_MetaGameConfig()->survivalConfig.get_strict();
}

asset_cache::DependencySkip playable_character_sprites_skip()
{
    std::shared_ptr<const MetaGameConfigData> config = metaGameConfigRef.get();
    if (!config) return {};
    return [config](const std::string& ownerPath, const Type* ownerType, const Type* dependencyType) {
        return ownerType == type_of<CharacterData>() && dependencyType == type_of<AnimatedSpriteData>() &&
               config->get_playable(String(ownerPath)) != nullptr;
    };
}

}  // namespace main_
