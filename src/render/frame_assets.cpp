#include "render/frame_assets.h"

#include "persistence/asset_cache.h"
#include "persistence/shader_proxy.h"
#include "schema/main_root_content.h"
#include "render/sprite_drawer_in_use.h"

#include <memory>

namespace {

// One record kept with the version and root path it was resolved under.
template <class T>
class Kept {
public:
    template <class Resolve>
    T* get(Resolve resolve)
    {
        const uint32_t version = asset_cache::get_assetByIdVersion();
        const char* root = main_::metaGameConfigRef.path.view_or_empty().data();
        if (_valid && _version == version && _root == root) return _value.get();
        _valid = false;
        _value = resolve();
        _version = version;
        _root = root;
        _valid = true;
        return _value.get();
    }

private:
    std::shared_ptr<T> _value;
    bool _valid = false;
    uint32_t _version = 0;
    const char* _root = nullptr;  // identity of the root reference's path text
};

}  // namespace

namespace frame_assets {

const GameplayConfigData* gameplay_config()
{
    static Kept<GameplayConfigData> kept;
    return kept.get([] {
        const std::shared_ptr<MetaGameConfigData> meta = main_::get_MetaGameConfig();
        return meta ? meta->gameplayConfig.get() : nullptr;
    });
}

SpriteDrawerData* sprite_drawer()
{
    static Kept<SpriteDrawerData> kept;
    return kept.get([] { return sprite_drawer_in_use(); });
}

fna::Effect* simple_effect()
{
    static Kept<fna::Effect> kept;
    return kept.get([] { return sprite_drawer_effect(&SpriteDrawerData::simpleEffect); });
}

}  // namespace frame_assets
