/*
 * Finds the configured sprite drawer through a per-thread record, then follows it to one shader's
 * effect; a missing link on the way gives null.
 */
#include "render/sprite_drawer_in_use.h"

#include "schema/main_kept_record.h"
#include "schema/main_root_content.h"

std::shared_ptr<SpriteDrawerData> sprite_drawer_in_use()
{
    // Asked for every sprite drawn: kept per thread, as resolving the
    // reference takes its lock.
    thread_local main_::KeptRecord<SpriteDrawerData> kept;
    return kept.shared([] {
        const std::shared_ptr<MetaGameConfigData> config = main_::get_MetaGameConfig();
        return config ? config->spriteDrawer.get() : nullptr;
    });
}

std::shared_ptr<fna::Effect> sprite_drawer_effect(AssetRef_s<ShaderProxy> SpriteDrawerData::*shader)
{
    const std::shared_ptr<SpriteDrawerData> drawer = sprite_drawer_in_use();
    if (!drawer) return nullptr;
    // The member pointer selects the shader reference to resolve: `&SpriteDrawerData::rimLight`
    // leads to the rim light's effect.
    const std::shared_ptr<ShaderProxy> proxy = ((*drawer).*shader).get();
    return proxy ? proxy->effect : nullptr;
}
