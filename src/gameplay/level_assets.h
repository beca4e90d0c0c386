#pragma once
// LevelAssets: what a level state's level reference resolves to, its level
// data, that data's decor and the gameplay arena of a scene, each kept until
// the asset cache's version or the reference's path moves on, and the edges
// of that decor's camera zones. The world casts, the cameras and the zone
// queries ask for them many times a frame.
//
// Part of the level state but never stored, compared or copied: a deep copy
// (a quiet copy stepping on another thread) starts empty and resolves its
// own. Records missing from the cache resolve as none until the cache
// changes. Allocates nothing while the version holds.

#include "gameplay/camera_zone_edges.h"
#include "gameplay/resolved_asset.h"
#include "schema/level_data.h"

#include <cstdint>
#include <memory>


class LevelAssets {
public:
    // The level data `ref` names, or none (a blank path, or not in the cache).
    const std::shared_ptr<LevelData>& data(AssetRef_s<LevelData>& ref) { return _data.get(ref); }
    // That level data's decor, or none.
    const std::shared_ptr<DecorData>& decor(AssetRef_s<LevelData>& ref);
    // The first gameplay arena of that level data from scene `sceneId` down
    // to scene 0, or none.
    const std::shared_ptr<LevelObject::GameplayArena>& arena(AssetRef_s<LevelData>& ref, int32_t sceneId);
    // The edges of the camera zones of the decor `decor` (that data's decor, or none).
    const CameraZoneEdges& camera_zone_edges(const std::shared_ptr<DecorData>& decor)
    {
        _cameraZoneEdges.refresh(decor);
        return _cameraZoneEdges;
    }

private:
    ResolvedAsset<LevelData> _data;
    ResolvedAsset<DecorData> _decor;
    // The data the arena was found in, held so that its address cannot pass
    // to a later level data.
    std::shared_ptr<LevelData> _arenaData;
    int32_t _arenaSceneId = 0;
    std::shared_ptr<LevelObject::GameplayArena> _arena;
    CameraZoneEdges _cameraZoneEdges;
};
