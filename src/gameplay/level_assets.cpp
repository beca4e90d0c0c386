/*
 * Resolves a level reference to its decor and gameplay arena, going through the cached level data
 * first. The arena is searched for again only when that data or the scene id changes.
 */
#include "gameplay/level_assets.h"

#include "gameplay/game.h"
#include "schema/decor_data.h"

const std::shared_ptr<DecorData>& LevelAssets::decor(AssetRef_s<LevelData>& ref)
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::shared_ptr<DecorData> none;
    const std::shared_ptr<LevelData>& data = _data.get(ref);
    return data ? _decor.get(data->decorDataRef) : none;
}

const std::shared_ptr<LevelObject::GameplayArena>& LevelAssets::arena(AssetRef_s<LevelData>& ref, int32_t sceneId)
{
    const std::shared_ptr<LevelData>& data = _data.get(ref);
    if (data != _arenaData || sceneId != _arenaSceneId || !data) {
        _arena = data ? game::find_gameplay_arena(*data, sceneId) : nullptr;
        _arenaData = data;
        _arenaSceneId = sceneId;
    }
    return _arena;
}
