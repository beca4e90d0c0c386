/*
 * Builds the crate, press and apple in memory as two sets: the asset records, and the level
 * objects that place them. Small builders make the sprites and data records, and one function
 * files each record under its path and kind. Records refer to one another by path string, not by
 * pointer, so the path constants join a sprite to its data record and a data record to its
 * spawner. A path used in a reference must also be filed here.
 */
#include "data_folder/sample_stage_objects.h"

#include "persistence/type_of.h"
#include "schema/destroyable_object_data.h"
#include "schema/hazard_data.h"
#include "schema/pickup_data.h"
#include "schema/sprite_data.h"

#include <initializer_list>
#include <utility>

namespace sample_stage {

namespace {

// An animation of `frames` frames drawing the fighter's body, with one box
// of `kind` from frame `boxTime` for `boxFrames` frames (none for 0 frames).
std::shared_ptr<AnimatedSpriteData::Animation> animation(const char* name, int32_t frames, CollisionBoxEnum kind = CollisionBoxEnum::hit,
                                                         int32_t boxTime = 0, int32_t boxFrames = 0)
{
    auto animation = body_animation(name, frames, Vec2(0.5f, 0.5f));
    // With the default of 0 frames, `kind` and `boxTime` go unused and no box is added. The box's
    // end is not checked against the animation's length, so callers keep it inside: the slam's 8 +
    // 5 = 13 fits in 20.
    if (boxFrames > 0) {
        AnimatedSpriteData::Box_s box;
        box.box = BoundingBox2d_s(-0.75f, 0, 0.75f, 1.5f);
        box.type = kind;
        box.time = boxTime;
        box.duration = boxFrames;
        animation->boxArray = Array<AnimatedSpriteData::Box_s>{box};
    }
    return animation;
}

// Keeps the animations in the order given and shares them rather than copying. The array is sized
// first because the loop assigns by index.
std::shared_ptr<AnimatedSpriteData> sprite(std::initializer_list<std::shared_ptr<AnimatedSpriteData::Animation>> animations)
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(static_cast<int32_t>(animations.size()));
    int32_t i = 0;
    for (const auto& each : animations) sprite->animationArray[i++] = each;
    return sprite;
}

std::shared_ptr<DestroyableObjectData> crate()
{
    auto crate = std::make_shared<DestroyableObjectData>();
    crate->spriteRef.set_Path(String(crateSpritePath));
    // Together with the one-damage rule this sets the hit count: 3, 2, 1, 0. Changing it moves the
    // frame at which the press breaks the crate.
    crate->maxLife = Fix::from_int(3);
    crate->oneDamagePerHit = true;
    return crate;
}

std::shared_ptr<HazardData> press()
{
    auto hit = std::make_shared<CharacterData::Hit>();
    hit->damages = Fix::One;
    hit->overrideHitBoxHalfDepth = Fix(0x8000);
    HazardData::AnimationData_s slam;
    // Must match the name of the press sprite's animation that carries the hit box.
    slam.set_Name(String("Slam"));
    slam.hitArray = Array<std::shared_ptr<CharacterData::Hit>>{hit};
    auto press = std::make_shared<HazardData>();
    press->spriteRef.set_Path(String(pressSpritePath));
    press->animationHitArray = Array<HazardData::AnimationData_s>{slam};
    return press;
}

std::shared_ptr<PickupData> apple()
{
    auto apple = std::make_shared<PickupData>();
    apple->spriteRef.set_Path(String(appleSpritePath));
    apple->lifeGain = Fix::from_int(10);
    apple->scoreGain = 100;
    return apple;
}


}  // namespace

std::vector<Asset> object_assets()
{
    // Sprites come before the data records that name them, keeping the order the header promises.
    return {asset<AnimatedSpriteData>(crateSpritePath,
                                      sprite({animation("Idle", 1, CollisionBoxEnum::hurtOverride, 0, 1), animation("Damaged1", 1),
                                              animation("Damaged2", 1), animation("Damaged3", 1), animation("Destroyed", 10)})),
            asset<AnimatedSpriteData>(pressSpritePath,
                                      sprite({animation("Idle", 2), animation("Slam", 20, CollisionBoxEnum::hit, 8, 5)})),
            asset<AnimatedSpriteData>(appleSpritePath, sprite({animation("OnGround", 1)})),
            asset<PickupData>(applePath, apple()),
            asset<DestroyableObjectData>(cratePath, crate()),
            asset<HazardData>(pressPath, press())};
}

std::vector<std::shared_ptr<LevelObject>> object_spawners()
{
    auto crateSpawner = std::make_shared<LevelObject::PhysicalObjectSpawner>();
    crateSpawner->name = "crate";
    crateSpawner->position = FixVec2(crateX, crateY);
    crateSpawner->objectDataRef.set_Path(String(cratePath));
    // The drop is set on the spawner; the crate's own record knows nothing of the apple.
    crateSpawner->pickupDataRef.set_Path(String(applePath));
    crateSpawner->activeOutsideOfTheScreen = true;
    auto pressSpawner = std::make_shared<LevelObject::HazardSpawner>();
    pressSpawner->name = "press";
    pressSpawner->position = FixVec2(crateX, crateY);
    pressSpawner->objectDataRef.set_Path(String(pressPath));
    pressSpawner->cycleDuration = 120;
    // Slams start at frames 60, 180 and 300; the hit box opens 8 frames in, so the third lands
    // near frame 308.
    pressSpawner->cyclePhase = 60;
    return {crateSpawner, pressSpawner};
}

}  // namespace sample_stage
