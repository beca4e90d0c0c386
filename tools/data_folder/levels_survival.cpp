/*
 * Gathers the content of a survival mode: its street, a star and a pipe painted in code, the cast
 * of enemies and pickups, and the records, icons and pictures derived from that cast. art() drives
 * it all, with add_prop() turning each canvas into a texture, a sprite and an animated sprite. The
 * chicken pickup is named by path but built by levels::object_assets(), so those records must be
 * loaded too.
 */
#include "data_folder/levels_survival.h"

#include "data_folder/enemies.h"
#include "data_folder/fighters_moves.h"
#include "data_folder/levels_decor.h"
#include "data_folder/levels_objects.h"
#include "data_folder/levels_survival_bonus_icons.h"
#include "data_folder/levels_survival_reward_pictures.h"
#include "data_folder/textures_props.h"
#include "data_folder/textures_raster.h"
#include "schema/decor_data.h"
#include "schema/pickup_data.h"
#include "schema/weapon_data.h"

#include <string>
#include <vector>

namespace levels_survival {
namespace {

// A five-pointed star, gold, lit from above.
textures::Canvas star()
{
    // The points go round the edge, tip then notch, on a 24 x 24 canvas with y growing downwards.
    textures::Canvas c(24, 24);
    c.polygon({{12, 0}, {15, 8}, {24, 9}, {17, 15}, {19, 24}, {12, 19}, {5, 24}, {7, 15}, {0, 9}, {9, 8}},
              {250, 200, 40}, 300, 200);
    return c;
}

// A length of grey pipe with a joint at one end.
textures::Canvas pipe()
{
    textures::Canvas c(64, 10);
    c.limb({4, 5}, {58, 5}, 3, {150, 155, 165});
    // Painted after the shaft so that the joint lies over its end.
    c.rect(52, 1, 8, 8, {110, 115, 125});
    return c;
}

// A pickup's sprite on the ground: its one picture, `height` world units tall.
std::shared_ptr<AnimatedSpriteData> on_ground(const std::string& spritePath, float height)
{
    AnimatedSpriteData::SpriteDrawingCommand_s layer;
    layer.data.set_Path(String(spritePath));
    // Half the height rests the centred picture on the ground; the scale is 1, so `height` has to
    // be the sprite's own size.
    layer.position = Vec2(0, height * 0.5f);
    layer.scale = Vec2(1, 1);
    layer.color = Color_s(255, 255, 255, 255);
    auto animation = std::make_shared<AnimatedSpriteData::Animation>();
    animation->set_Name(String("OnGround"));
    animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(1);
    animation->runtimeFrameArray[0].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>{animation};
    return sprite;
}

// The prop `name` painted on `canvas`: its texture, sprite and animated
// sprite (`scale` sprite pixels a texture pixel, 100 a world unit).
std::string add_prop(textures::Art& art, const std::string& name, const textures::Canvas& canvas, int32_t scale)
{
    const std::string texture = "Textures/Props/" + name, sprite = "Sprites/Props/" + name;
    const std::string animated = "AnimatedSprites/Props/" + name;
    art.textures.push_back(textures::texture_entry(texture, canvas));
    // The sprite's size is the texture's times `scale`: the 24 x 24 star at 3 becomes 72 x 72, or
    // 0.72 units tall, and the 64 x 10 pipe at 2 becomes 128 x 20, or 0.2 units tall.
    art.records.push_back(sample_stage::asset<SpriteData>(sprite, textures::sprite_of(texture, canvas.width() * scale,
                                                                                      canvas.height() * scale)));
    art.records.push_back(sample_stage::asset<AnimatedSpriteData>(
        animated, on_ground(sprite, static_cast<float>(canvas.height() * scale) / 100.0f)));
    return animated;
}

std::shared_ptr<PickupData> pickup(const std::string& spritePath)
{
    auto made = std::make_shared<PickupData>();
    made->spriteRef.set_Path(String(spritePath));
    return made;
}

// The pipe: a weapon heavier and slower to break than the story's bat.
std::shared_ptr<PickupData> pipe_pickup(const std::string& spritePath)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->type = WeaponTypeEnum::pipe;
    weapon->maxLife = Fix::from_int(8);
    weapon->displayName = "WEAPON_PIPE";
    // Against the bat, a swing does 16 and not 14, a throw 20 and not 18, and the life above is 8
    // and not 6.
    weapon->hitArray = fighters::hits(fighters::hit(16, Fix(0x1000), Fix()));
    weapon->thrownHit = fighters::hit(20, Fix(0x1999), Fix(0x2000));
    auto made = pickup(spritePath);
    made->weapon = weapon;
    return made;
}

// The street, with a neon sign above its middle for each background step
// a survival level may draw: lit on the first step, dark on the second.
std::shared_ptr<DecorData> street()
{
    auto decor = levels::street_decor(32, Color_s(200, 170, 255, 255), {});
    // Copied to a vector so the signs can be appended, then turned back into an Array; the
    // street's own objects keep their order in front.
    std::vector<std::shared_ptr<DecorObject>> objects(decor->objectArray.begin(), decor->objectArray.end());
    for (int32_t step = 0; step < 2; ++step) {
        auto sign = std::make_shared<DecorObject::Sprite>();
        sign->set_Name(String(stepSignName + std::to_string(step)));
        sign->spriteDataRef.set_Path(String(step == 0 ? textures::signOnSprite : textures::signOffSprite));
        // x 1600 is the middle of the 32-unit street at 100 to a unit, so it must change with the
        // length passed above.
        sign->position = IntVec3{1600, 450, -900};
        sign->visibleCondition = std::make_shared<DecorCondition>();
        sign->visibleCondition->step = step;
        objects.push_back(sign);
    }
    decor->objectArray = Array<std::shared_ptr<DecorObject>>::from(objects);
    return decor;
}

}  // namespace

survival_sample::Cast cast()
{
    // Both positions lie inside the street's 32 units of length and its road depth of 4; keep them
    // there if either shrinks.
    survival_sample::Cast made{decorPath, {enemies::punkPath, enemies::kniferPath, enemies::bruiserPath}, enemies::bossPath,
                               FixVec2(28, 1), FixVec2(29, 3)};
    made.healingPickup = levels::chickenPath;
    made.starPickup = starPath;
    made.weaponPickup = pipePath;
    return made;
}

textures::Art art()
{
    textures::Art all;
    all.records.push_back(sample_stage::asset<DecorData>(decorPath, street()));
    // add_prop() runs before the outer push_back, so the star's sprites are in the list ahead of
    // the pickup that names them. The pipe below works the same way.
    all.records.push_back(sample_stage::asset<PickupData>(starPath, pickup(add_prop(all, "Star", star(), 3))));
    all.records.push_back(sample_stage::asset<PickupData>(pipePath, pipe_pickup(add_prop(all, "Pipe", pipe(), 2))));
    for (sample_stage::Asset& asset : survival_sample::assets(cast())) all.records.push_back(std::move(asset));
    // Made from a second, equal cast(). The icons and the pictures both read this one
    // configuration, which is held here until they are done.
    const auto configuration = survival_sample::config(cast());
    all.add(survival_bonus_icons::art(*configuration));
    all.add(survival_reward_pictures::art(*configuration));
    return all;
}

}  // namespace levels_survival
