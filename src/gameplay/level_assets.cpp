#include "gameplay/level_assets.h"

#include "gameplay/game.h"
#include "schema/decor_data.h"

const std::shared_ptr<LevelObject::GameplayArena>& LevelAssets::arena(AssetRef_s<LevelData>& ref, int32_t sceneId)
{
    refresh(ref);
    if (!_arenaValid || _arenaSceneId != sceneId) {
        _arena = _data ? game::find_gameplay_arena(*_data, sceneId) : nullptr;
        _arenaSceneId = sceneId;
        _arenaValid = true;
    }
    return _arena;
}

void LevelAssets::resolve(AssetRef_s<LevelData>& ref)
{
    _valid = false;
    const uint32_t version = asset_cache::get_assetByIdVersion();
    std::shared_ptr<LevelData> data = ref.get();
    _decor = data ? data->decorDataRef.get() : nullptr;
    _decorPath = data ? data->decorDataRef.path : String();
    _data = std::move(data);
    _arenaValid = false;
    _arena = nullptr;
    _version = version;
    _path = ref.path;
    _valid = true;
}
