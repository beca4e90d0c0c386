/*
 * Builds the street backdrop that both story stages share, with its length, sky tint and fights as
 * parameters. Repeated sprite planes and furniture make the picture, while zones bound where
 * fighters walk and what the camera shows. One extra camera zone is made per fight and starts
 * inactive; the level's timelines switch it on and off by name. The neon sign's flicker is a
 * separate animated sprite record that the decor refers to by path, so both have to be registered.
 */
#include "data_folder/levels_decor.h"

#include "core/zone.h"
#include "data_folder/textures_props.h"
#include "schema/sprite_data.h"

#include <algorithm>
#include <string>
#include <vector>

namespace levels {

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;

// A sprite at (x, y, z) world units; z below 0 lies behind the fighters' plane.
std::shared_ptr<DecorObject::Sprite> sprite(const char* name, const char* path, float x, float y, float z)
{
    auto made = std::make_shared<DecorObject::Sprite>();
    made->set_Name(String(name));
    made->spriteDataRef.set_Path(String(path));
    // Sprite positions are stored as whole hundredths of a unit, and the cast drops anything
    // finer: a y of 2.4 becomes 240.
    made->position = IntVec3{static_cast<int32_t>(x * 100), static_cast<int32_t>(y * 100), static_cast<int32_t>(z * 100)};
    return made;
}

// Copies of a plane's sprite side by side over the street, `step` apart.
ObjectPtr plane(const char* name, const char* path, int32_t length, float step, float y, float z, Color_s tint)
{
    auto group = std::make_shared<DecorObject::Group>();
    group->set_Name(String(name));
    std::vector<ObjectPtr> children;
    // Running one step past the length keeps the far end covered. For a length of 64 and a step of
    // 20 the copies stand at 0, 20, 40, 60 and 80.
    for (float x = 0; x < static_cast<float>(length) + step; x += step) {
        auto piece = sprite(name, path, x, y, z);
        piece->color = tint;
        children.push_back(piece);
    }
    group->childArray = Array<ObjectPtr>::from(children);
    return group;
}

// Lamps every 16 units with their lights, and a neon sign on the skyline.
ObjectPtr street_furniture(int32_t length)
{
    auto group = std::make_shared<DecorObject::Group>();
    group->set_Name(String("furniture"));
    std::vector<ObjectPtr> children;
    // A street of length 64 or 72 gets four lamps, at x 8, 24, 40 and 56.
    for (int32_t x = 8; x < length; x += 16) {
        children.push_back(sprite("lamp", textures::lampSprite, static_cast<float>(x), 2.4f, -8.6f));
        auto light = std::make_shared<DecorObject::Light>();
        light->set_Name(String("lamp_light"));
        // Unlike the sprites, a light takes its position in plain units, so it is not multiplied
        // by 100.
        light->position = Vec3(static_cast<float>(x) + 0.3f, 4.5f, -8);
        light->radius = 7;
        children.push_back(light);
    }
    auto neon = std::make_shared<DecorObject::SpriteAnimation>();
    neon->set_Name(String("neon"));
    neon->animatedSpriteDataRef.set_Path(String(neonSpritePath));
    // This name must match the one neon_flicker() gives its animation.
    neon->animationNameArray = Array<String>{String("Flicker")};
    // In hundredths, as for the sprites: x 12, y 4.5, z -9, just behind the lamps at z -8.6.
    neon->position = IntVec3{1200, 450, -900};
    children.push_back(neon);
    group->childArray = Array<ObjectPtr>::from(children);
    return group;
}

std::shared_ptr<DecorObject::Zone> zone(const char* name, DecorZoneEnum type, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    auto made = std::make_shared<DecorObject::Zone>();
    made->set_Name(String(name));
    made->type = type;
    // The corners run around the rectangle in order; swapping two neighbours would make its edges
    // cross.
    made->zone = Zone_s(Array<FixVec2>{FixVec2(x0, y0), FixVec2(x0, y1), FixVec2(x1, y1), FixVec2(x1, y0)});
    return made;
}

std::shared_ptr<AnimatedSpriteData::Animation> neon_flicker()
{
    // On for a second, off briefly, on, off: a tired tube.
    const std::pair<const char*, int32_t> steps[] = {
        {textures::signOnSprite, 60}, {textures::signOffSprite, 4}, {textures::signOnSprite, 6}, {textures::signOffSprite, 10}};
    // The animation holds one entry per frame, so the array is sized by the sum of the steps: 60 +
    // 4 + 6 + 10 = 80.
    int32_t length = 0;
    for (const auto& step : steps) length += step.second;
    auto flicker = std::make_shared<AnimatedSpriteData::Animation>();
    flicker->set_Name(String("Flicker"));
    flicker->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(length);
    // The index runs on across the steps: frames 0 to 59 are lit, 60 to 63 dark, 64 to 69 lit and
    // 70 to 79 dark. It ends exactly at the array's length because both loops read the same table.
    int32_t frame = 0;
    for (const auto& [path, frames] : steps) {
        AnimatedSpriteData::SpriteDrawingCommand_s layer;
        layer.data.set_Path(String(path));
        layer.scale = Vec2(1, 1);
        layer.color = Color_s(255, 255, 255, 255);
        for (int32_t i = 0; i < frames; ++i)
            flicker->runtimeFrameArray[frame++].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    }
    return flicker;
}

}  // namespace

// Shared by the decor, which names its zones with it, and the levels, which look them up: a
// trigger at 18 gives "fight_18". Two fights at the same x in one decor would get the same name.
std::string fight_zone_name(int32_t triggerX)
{
    return "fight_" + std::to_string(triggerX);
}

std::shared_ptr<DecorData> street_decor(int32_t length, Color_s tint, const std::vector<int32_t>& fights)
{
    const Color_s white(255, 255, 255, 255);
    // Only the sky takes the tint, which is how one set of sprites serves both day and dusk.
    std::vector<ObjectPtr> objects{plane("sky", textures::skySprite, length, 40, 9, -40, tint),
                                   plane("skyline", textures::skylineSprite, length, 20, 4, -16, white),
                                   plane("street", textures::streetSprite, length, 20, 0.2f, -8.5f, white),
                                   street_furniture(length),
                                   zone("road", DecorZoneEnum::walkable, 0, 0, length, roadDepth),
                                   zone("view", DecorZoneEnum::camera, 0, 0, length, 8)};
    for (const int32_t start : fights) {
        // The view is about 19 units wide: the zone leaves it room on either side of the trigger.
        auto lock = zone(fight_zone_name(start).c_str(), DecorZoneEnum::camera, std::max(0, start - 12), 0,
                         std::min(length, start + 20), 8);
        // Left active, the zone would hold the view from the start of the level instead of from
        // its fight's lock step.
        lock->defaultActive = false;
        objects.push_back(lock);
    }
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = Array<ObjectPtr>::from(objects);
    return decor;
}

std::vector<sample_stage::Asset> decor_assets()
{
    auto neon = std::make_shared<AnimatedSpriteData>();
    neon->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{neon_flicker()};
    // Registered once under the path that every street decor's neon sign refers to, so the two
    // stages share it.
    return {sample_stage::asset<AnimatedSpriteData>(neonSpritePath, neon)};
}

}  // namespace levels
