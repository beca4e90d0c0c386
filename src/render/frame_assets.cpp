/*
 * Answers requests for shared drawing records from function-local statics, each paired with a
 * lambda that looks the record up when the kept one no longer holds.
 */
#include "render/frame_assets.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "schema/main_kept_record.h"
#include "schema/main_root_content.h"
#include "render/sprite_drawer_in_use.h"

#include <memory>

namespace frame_assets {

const GameplayConfigData* gameplay_config()
{
    static main_::KeptRecord<GameplayConfigData> kept;
    return kept.get([] {
        const std::shared_ptr<MetaGameConfigData> meta = main_::get_MetaGameConfig();
        return meta ? meta->gameplayConfig.get() : nullptr;
    });
}

SpriteDrawerData* sprite_drawer()
{
    static main_::KeptRecord<SpriteDrawerData> kept;
    return kept.get([] { return sprite_drawer_in_use(); });
}

namespace {

// The member pointer is a template argument so that each shader gets its own instantiation, and
// with it its own static. As an ordinary argument, all the shaders would share one kept effect.
template <AssetRef_s<ShaderProxy> SpriteDrawerData::*shader>
fna::Effect* kept_effect()
{
    static main_::KeptRecord<fna::Effect> kept;
    return kept.get([] { return sprite_drawer_effect(shader); });
}

}  // namespace

fna::Effect* simple_effect()
{
    return kept_effect<&SpriteDrawerData::simpleEffect>();
}

fna::Effect* rim_light_effect()
{
    return kept_effect<&SpriteDrawerData::rimLight>();
}

fna::Effect* shadow_effect()
{
    return kept_effect<&SpriteDrawerData::shadowSimple>();
}

}  // namespace frame_assets
