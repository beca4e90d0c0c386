/*
 * Finds effects and graphics settings by walking the asset cache from the meta-game configuration
 * through the sprite drawer and shader proxy to the effect. The first miss gives null, so callers
 * must test the result before passing it to set_parameter or select_technique, which take
 * references. No result is kept here between calls, so an asset cached later is found by the next
 * look-up.
 */
#include "render/view_shaders.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "schema/main_root_content.h"
#include "schema/sprite_drawer_data.h"

#include <algorithm>
#include <string>

namespace view_shaders {

namespace {

std::shared_ptr<MetaGameConfigData> cached_root()
{
    return asset_cache::try_get_asset_in_cache<MetaGameConfigData>(main_::metaGameConfigRef.Path());
}

// The member pointer chooses which of the drawer's shader references to follow, so post and
// stage_fade share one walk.
std::shared_ptr<fna::Effect> effect_of(AssetRef_s<ShaderProxy> SpriteDrawerData::*member)
{
    const std::shared_ptr<MetaGameConfigData> config = cached_root();
    if (!config) return nullptr;
    const auto drawer = asset_cache::try_get_asset_in_cache<SpriteDrawerData>(config->spriteDrawer.Path());
    if (!drawer) return nullptr;
    const auto shader = asset_cache::try_get_asset_in_cache<ShaderProxy>(((*drawer).*member).Path());
    return shader ? shader->effect : nullptr;
}

template <class V>
void set_value(fna::Effect& effect, std::string_view name, V value)
{
    // Names are short: the look-up key stays in the string's own storage.
    if (fna::EffectParameter* parameter = effect.Parameters()[std::string(name)]) parameter->SetValue(value);
}

}  // namespace

std::shared_ptr<GraphicsConfigData> cached_graphics_config()
{
    const std::shared_ptr<MetaGameConfigData> config = cached_root();
    return config ? asset_cache::try_get_asset_in_cache<GraphicsConfigData>(config->graphicsConfig.Path()) : nullptr;
}

std::shared_ptr<fna::Effect> post()
{
    return effect_of(&SpriteDrawerData::post);
}

std::shared_ptr<fna::Effect> stage_fade()
{
    return effect_of(&SpriteDrawerData::stageFade);
}

void set_parameter(fna::Effect& effect, std::string_view name, float value)
{
    set_value(effect, name, value);
}

void set_parameter(fna::Effect& effect, std::string_view name, fna::Vector2 value)
{
    set_value(effect, name, value);
}

void set_parameter(fna::Effect& effect, std::string_view name, fna::Vector3 value)
{
    set_value(effect, name, value);
}

void select_technique(fna::Effect& effect, int32_t index)
{
    const int32_t count = effect.Techniques().Count();
    // Without techniques the clamp's upper bound would be -1, below its lower one. With 3
    // techniques, index 5 selects 2 and -1 selects 0.
    if (count == 0) return;
    effect.set_CurrentTechnique(effect.Techniques()[std::clamp(index, 0, count - 1)]);
}

}  // namespace view_shaders
