#pragma once
// An animated-sprite asset of one animation ("Stand") whose every frame
// draws one layer: the sprite at spritePath, unscaled and white, at the
// layer offset and rotation given.

#include "schema/sprite_data.h"

#include <memory>
#include <string>

inline std::shared_ptr<AnimatedSpriteData> one_layer_sprite(const std::string& spritePath, int32_t frames,
                                                            Vec2 layerPosition = {}, float layerRotation = 0)
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(spritePath));
    layer.scale = {1, 1};
    layer.position = layerPosition;
    layer.rotation = layerRotation;
    layer.color = Color_s::white;
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->name = String("Stand");
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
    for (auto& frame : animation->runtimeFrameArray)
        frame.drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    auto asset = std::make_shared<AnimatedSpriteData>();
    asset->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
    asset->on_root_asset_modified(String("fx/particle"));
    return asset;
}
