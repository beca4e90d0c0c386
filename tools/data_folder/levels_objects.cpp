/*
 * Builds the street's breakable crate, food, bat and burning drum, the sounds they play, and the
 * spawners that place them in a level. animation() and sprite() wrap painted sprites into animated
 * ones, the object records name those by path, and the spawners name the object records the same
 * way. A spawner holds no data of the object itself, so the records from object_assets() must be
 * loaded with a level that uses one.
 */
#include "data_folder/levels_objects.h"

#include "data_folder/fighters_moves.h"
#include "data_folder/textures_props.h"
#include "schema/destroyable_object_data.h"
#include "schema/feedback_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/sprite_data.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace levels {

namespace {

// Paths of the animated sprites made here. textures has painted sprites under some of the same
// names, such as textures::crateSprite, and the two must not be mixed: objects name these,
// animation layers name those.
constexpr const char* crateSprite = "AnimatedSprites/Props/Crate";
constexpr const char* chickenSprite = "AnimatedSprites/Props/Chicken";
constexpr const char* appleSprite = "AnimatedSprites/Props/Apple";
constexpr const char* batSprite = "AnimatedSprites/Props/Bat";
constexpr const char* drumSprite = "AnimatedSprites/Props/Drum";

// A collision box to add to an animation: `time` is its first frame and `frames` how many it
// lasts, so 6 and 15 cover frames 6 to 20.
struct Box {
    CollisionBoxEnum kind;
    BoundingBox2d_s area;
    int32_t time;
    int32_t frames;
};

// An animation showing `sprites` in turn, each for `hold` frames, standing
// on the ground (the sprite `height` world units tall), with its boxes.
std::shared_ptr<AnimatedSpriteData::Animation> animation(const char* name, std::initializer_list<const char*> sprites,
                                                         int32_t hold, float height, std::initializer_list<Box> boxes = {})
{
    auto made = std::make_shared<AnimatedSpriteData::Animation>();
    made->set_Name(String(name));
    // One entry per game frame, so seven sprites held 3 frames each need 21. The loops below fill
    // exactly this many, which keeps frame++ inside the array.
    made->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(static_cast<int32_t>(sprites.size()) * hold);
    int32_t frame = 0;
    for (const char* sprite : sprites) {
        AnimatedSpriteData::SpriteDrawingCommand_s layer;
        layer.data.set_Path(String(sprite));
        // The picture is placed by its centre, so half its height puts the lower edge on the
        // ground: 0.96 for a height of 1.92. The scale stays 1, so `height` lifts the picture
        // without resizing it and must match the sprite's real size.
        layer.position = Vec2(0, height * 0.5f);
        layer.scale = Vec2(1, 1);
        layer.color = Color_s(255, 255, 255, 255);
        for (int32_t i = 0; i < hold; ++i)
            made->runtimeFrameArray[frame++].drawingCommandArray = Array<AnimatedSpriteData::SpriteDrawingCommand_s>{layer};
    }
    std::vector<AnimatedSpriteData::Box_s> list;
    for (const Box& box : boxes) {
        AnimatedSpriteData::Box_s made_box;
        made_box.box = box.area;
        made_box.type = box.kind;
        made_box.time = box.time;
        made_box.duration = box.frames;
        list.push_back(made_box);
    }
    made->boxArray = Array<AnimatedSpriteData::Box_s>::from(list);
    return made;
}

std::shared_ptr<AnimatedSpriteData> sprite(std::initializer_list<std::shared_ptr<AnimatedSpriteData::Animation>> animations)
{
    auto made = std::make_shared<AnimatedSpriteData>();
    made->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(animations);
    return made;
}

// The using lines hide the outer crateSprite inside this function, so the frames draw the painted
// sprite and not the animated one being built. The hurt box is on "Idle" alone, for its single
// frame.
std::shared_ptr<AnimatedSpriteData> crate_sprite()
{
    using textures::crateBrokenSprite;
    using textures::crateSprite;
    const Box hurt{CollisionBoxEnum::hurtOverride, BoundingBox2d_s(-0.64f, 0, 0.64f, 1.28f), 0, 1};
    return sprite({animation("Idle", {crateSprite}, 1, 1.28f, {hurt}), animation("Damaged1", {crateSprite}, 1, 1.28f),
                   animation("Damaged2", {crateSprite}, 1, 1.28f), animation("Damaged3", {crateBrokenSprite}, 1, 1.28f),
                   animation("Destroyed", {crateBrokenSprite}, 10, 1.28f)});
}

std::shared_ptr<AnimatedSpriteData> drum_sprite()
{
    using textures::drumFireSprites;
    // The first two pictures, frames 0 to 5, show fire without a hit; the box then lasts to the
    // end of the 7 x 3 = 21 frames. Changing the hold or the number of pictures means working out
    // 6 and 15 again.
    const Box flame{CollisionBoxEnum::hit, BoundingBox2d_s(-0.7f, 0, 0.7f, 2.0f), 6, 15};
    return sprite({animation("Idle", {textures::drumSprite}, 2, 1.92f),
                   animation("Burst", {drumFireSprites[0], drumFireSprites[1], drumFireSprites[0], drumFireSprites[1],
                                       drumFireSprites[0], drumFireSprites[1], drumFireSprites[0]},
                             3, 1.92f, {flame})});
}

std::shared_ptr<DestroyableObjectData> crate()
{
    auto made = std::make_shared<DestroyableObjectData>();
    made->spriteRef.set_Path(String(crateSprite));
    made->maxLife = Fix::from_int(3);
    // Makes a hit cost one life whatever its damage, so 3 life means three hits even from the
    // bat's 14.
    made->oneDamagePerHit = true;
    return made;
}

std::shared_ptr<PickupData> food(const char* spritePath, int32_t life, int32_t score, PickupData::FoodTypeEnum type)
{
    auto made = std::make_shared<PickupData>();
    made->spriteRef.set_Path(String(spritePath));
    made->lifeGain = Fix::from_int(life);
    made->scoreGain = score;
    made->foodType = type;
    return made;
}

std::shared_ptr<PickupData> bat()
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->type = WeaponTypeEnum::bat;
    weapon->maxLife = Fix::from_int(6);
    weapon->displayName = "WEAPON_BAT";
    weapon->rotateWhenThrown = true;
    weapon->hitArray = fighters::hits(fighters::hit(14, Fix(0x1000), Fix()));
    weapon->thrownHit = fighters::hit(18, Fix(0x1999), Fix(0x2000));
    auto made = std::make_shared<PickupData>();
    made->spriteRef.set_Path(String(batSprite));
    made->weapon = weapon;
    return made;
}

std::shared_ptr<HazardData> drum()
{
    HazardData::AnimationData_s burst;
    // Ties the hit to the "Burst" animation of drum_sprite(), which holds the flame's box; the two
    // names must agree.
    burst.set_Name(String("Burst"));
    auto flame = fighters::hit(10, Fix(0x1000), Fix(0x2000));
    // Half a unit each way (0x8000 / 65536), so the flame covers 1 unit of depth in all.
    flame->overrideHitBoxHalfDepth = Fix(0x8000);
    burst.hitArray = fighters::hits(flame);
    auto made = std::make_shared<HazardData>();
    made->spriteRef.set_Path(String(drumSprite));
    made->animationHitArray = Array<HazardData::AnimationData_s>{burst};
    return made;
}

std::shared_ptr<FeedbackData> sound(const char* cue)
{
    auto made = std::make_shared<FeedbackData>();
    made->soundCueData = cue;
    return made;
}

}  // namespace

std::vector<sample_stage::Asset> object_assets()
{
    using sample_stage::asset;
    // The feedback paths are read from default-made records, so these sounds land where an object
    // looks when it sets no feedback of its own, and they follow if a default changes.
    return {asset<FeedbackData>(DestroyableObjectData().destroyedFeedbackRef.Path().str(), sound("CrateBreak")),
            asset<FeedbackData>(WeaponData().breakFeedback.Path().str(), sound("WeaponBreak")),
            asset<FeedbackData>(WeaponData().bounceFeedback.Path().str(), sound("WeaponBounce")),
            asset<AnimatedSpriteData>(crateSprite, crate_sprite()),
            asset<AnimatedSpriteData>(drumSprite, drum_sprite()),
            asset<AnimatedSpriteData>(chickenSprite, sprite({animation("OnGround", {textures::chickenSprite}, 1, 0.72f)})),
            asset<AnimatedSpriteData>(appleSprite, sprite({animation("OnGround", {textures::appleSprite}, 1, 0.72f)})),
            asset<AnimatedSpriteData>(batSprite, sprite({animation("OnGround", {textures::batSprite}, 1, 0.24f)})),
            asset<PickupData>(chickenPath, food(chickenSprite, 40, 300, PickupData::FoodTypeEnum::big)),
            asset<PickupData>(applePath, food(appleSprite, 10, 100, PickupData::FoodTypeEnum::small)),
            asset<PickupData>(batPath, bat()),
            asset<DestroyableObjectData>(cratePath, crate()),
            asset<HazardData>(drumPath, drum())};
}

std::shared_ptr<LevelObject> crate_spawner(const char* name, int32_t x, int32_t y, const char* pickup)
{
    auto made = std::make_shared<LevelObject::PhysicalObjectSpawner>();
    made->name = name;
    made->position = FixVec2(x, y);
    made->objectDataRef.set_Path(String(cratePath));
    made->pickupDataRef.set_Path(String(pickup));
    return made;
}

std::shared_ptr<LevelObject> pickup_spawner(const char* name, int32_t x, int32_t y, const char* pickup)
{
    auto made = std::make_shared<LevelObject::PickupSpawner>();
    made->name = name;
    made->position = FixVec2(x, y);
    made->pickupDataRef.set_Path(String(pickup));
    return made;
}

// Two drums with the same period and phases half of it apart burst in turn. Weigh the period
// against the 21 frames one burst lasts.
std::shared_ptr<LevelObject> drum_spawner(const char* name, int32_t x, int32_t y, int32_t period, int32_t phase)
{
    auto made = std::make_shared<LevelObject::HazardSpawner>();
    made->name = name;
    made->position = FixVec2(x, y);
    made->objectDataRef.set_Path(String(drumPath));
    made->cycleDuration = period;
    made->cyclePhase = phase;
    return made;
}

}  // namespace levels
