#pragma once
// Made-up level-object assets that the object tests and benchmarks put into
// the asset cache: a sprite whose every animation hits through its length,
// a record under a path, and a light hit.

#include "persistence/asset_ref.h"
#include "schema/character_hit.h"
#include "schema/sprite_data.h"
#include "support/cached_assets.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace object_test_assets {

// Each animation is named and has the given number of frames, with one hit
// box over them all.
inline std::shared_ptr<AnimatedSpriteData> sprite(const std::string& path,
                                                  const std::vector<std::pair<const char*, int32_t>>& animations)
{
    auto data = std::make_shared<AnimatedSpriteData>();
    data->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(static_cast<int32_t>(animations.size()));
    for (size_t i = 0; i < animations.size(); ++i) {
        auto animation = std::make_shared<AnimatedSpriteData::Animation>();
        animation->set_Name(String(animations[i].first));
        animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(animations[i].second);
        AnimatedSpriteData::Box_s box;
        box.box = BoundingBox2d_s(-0.5f, 0.0f, 0.5f, 1.0f);
        box.type = CollisionBoxEnum::hit;
        box.time = 0;
        box.duration = animations[i].second;
        animation->boxArray = Array<AnimatedSpriteData::Box_s>{box};
        data->animationArray[static_cast<int32_t>(i)] = animation;
    }
    data->on_root_asset_modified(String(path));
    test_support::put_asset(path, data);
    return data;
}

template <class T>
AssetRef_s<T> put(const std::string& path, const std::shared_ptr<T>& record)
{
    test_support::put_asset(path, record);
    return AssetRef_s<T>(String(path));
}

inline std::shared_ptr<CharacterData::Hit> light_hit()
{
    auto hit = std::make_shared<CharacterData::Hit>();
    hit->damages = Fix(0x1000);
    return hit;
}

}  // namespace object_test_assets
