#pragma once
// Animated-sprite assets for the sprite tests: animations of a given number
// of frames, each frame's displacement its index in hundredths on x, and
// a helper that indexes an asset as loading does.

#include "schema/sprite_data.h"

#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<AnimatedSpriteData::Animation> make_animation(const std::string& name, int32_t frames,
                                                                     int32_t trail = 0)
{
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->name = String(name);
    animation->effectTrailDuration = trail;
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
    for (int32_t i = 0; i < frames; ++i) {
        animation->runtimeFrameArray[i].displacement = {static_cast<float>(i) / 100.0f, 0};
        animation->runtimeFrameArray[i].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>(0);
    }
    return animation;
}

inline std::shared_ptr<AnimatedSpriteData> make_asset(const std::vector<std::shared_ptr<AnimatedSpriteData::Animation>>& animations)
{
    auto asset = std::make_shared<AnimatedSpriteData>();
    asset->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>::from(animations);
    asset->on_root_asset_modified(String("test/sprite"));
    return asset;
}
