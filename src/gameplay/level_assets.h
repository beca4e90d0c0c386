#pragma once
// LevelAssets: what a level state's level reference resolves to, its level
// data, that data's decor and the gameplay arena of a scene, kept with the
// asset cache's version and the two references' path texts they were
// resolved under and resolved again once any of them moved on. The world casts, the
// cameras and the zone queries ask for them many times a frame; each ask is
// then an atomic read and two compares instead of two references' locks.
//
// Part of the level state but never stored, compared or copied: a deep copy
// (a quiet copy stepping on another thread) starts empty and resolves its
// own. Records missing from the cache resolve as none until the cache
// changes. Allocates nothing while the version holds.

#include "core/string.h"
#include "persistence/asset_ref.h"
#include "schema/level_data.h"

#include <cstdint>
#include <memory>

class DecorData;

class LevelAssets {
public:
    // The level data `ref` names, or none (a blank path, or not in the cache).
    const std::shared_ptr<LevelData>& data(AssetRef_s<LevelData>& ref)
    {
        refresh(ref);
        return _data;
    }
    // That level data's decor, or none.
    const std::shared_ptr<DecorData>& decor(AssetRef_s<LevelData>& ref)
    {
        refresh(ref);
        return _decor;
    }
    // The first gameplay arena of that level data from scene `sceneId` down
    // to scene 0, or none.
    const std::shared_ptr<LevelObject::GameplayArena>& arena(AssetRef_s<LevelData>& ref, int32_t sceneId);

private:
    void refresh(AssetRef_s<LevelData>& ref)
    {
        if (!_valid || _version != asset_cache::get_assetByIdVersion() || !_path.same_instance(ref.path) ||
            (_data && !_decorPath.same_instance(_data->decorDataRef.path)))
            resolve(ref);
    }
    void resolve(AssetRef_s<LevelData>& ref);

    bool _valid = false;
    uint32_t _version = 0;
    String _path;  // kept, so its identity cannot pass to another text
    String _decorPath;
    std::shared_ptr<LevelData> _data;
    std::shared_ptr<DecorData> _decor;
    bool _arenaValid = false;
    int32_t _arenaSceneId = 0;
    std::shared_ptr<LevelObject::GameplayArena> _arena;
};
