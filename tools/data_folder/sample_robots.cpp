/*
 * Assembles the records of a swinging ball and four switchable objects from small builders. The
 * ball has a sprite of its own, while the four activables share one switch sprite and differ in
 * how they are activated, their timer and whether they are destroyed. Records refer to each other
 * by path, so assets() must list both sprites beside the objects that name them.
 */
#include "data_folder/sample_robots.h"

#include "persistence/type_of.h"
#include "schema/activable_data.h"
#include "schema/ball_data.h"
#include "schema/sprite_data.h"

#include <initializer_list>
#include <utility>

namespace sample_robots {

namespace {

using sample_stage::asset;

using sample_stage::Asset;

// An animation of `frames` frames drawing the sample body, with `boxes`.
std::shared_ptr<AnimatedSpriteData::Animation> animation(const char* name, int32_t frames,
                                                         std::initializer_list<AnimatedSpriteData::Box_s> boxes = {})
{
    auto animation = sample_stage::body_animation(name, frames, Vec2(0.5f, 0.5f));
    // Without boxes the array keeps the value body_animation left it with.
    if (boxes.size() > 0) animation->boxArray = Array<AnimatedSpriteData::Box_s>(boxes);
    return animation;
}

std::shared_ptr<AnimatedSpriteData> sprite(std::initializer_list<std::shared_ptr<AnimatedSpriteData::Animation>> animations)
{
    auto sprite = std::make_shared<AnimatedSpriteData>();
    sprite->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(animations);
    return sprite;
}

// Heights are relative to the fixture, so negative ones hang below it: the box is 1 wide and 1
// high, centred 3 under the origin. `frames` should equal the animation's length for the box to
// last throughout.
AnimatedSpriteData::Box_s hanging_box(CollisionBoxEnum kind, int32_t frames)
{
    AnimatedSpriteData::Box_s box;
    box.box = BoundingBox2d_s(-0.5f, -3.5f, 0.5f, -2.5f);
    box.type = kind;
    box.duration = frames;
    return box;
}

// `damage` also serves as the horizontal force, so stronger hits push further, while the vertical
// force stays at one half (0x8000 of 0x10000).
std::shared_ptr<BallData::ForceHit_s> force_hit(int32_t force, int32_t damage)
{
    auto entry = std::make_shared<BallData::ForceHit_s>();
    entry->force = force;
    entry->hit->damages = Fix::from_int(damage);
    entry->hit->horizontalForce = Fix::from_int(damage);
    entry->hit->verticalForce = Fix(0x8000);
    return entry;
}

std::shared_ptr<BallData> wrecker()
{
    auto ball = std::make_shared<BallData>();
    ball->sprite.set_Path(String(ballSpritePath));
    ball->fixtureHeight = Fix::from_int(4);
    ball->mass = Fix::from_int(20);
    ball->timeBetweenHits = 30;
    // Momentum thresholds in whole units: speeds 0.05, 0.1 and 0.2 at mass 20.
    ball->hitByForce = Array<std::shared_ptr<BallData::ForceHit_s>>{force_hit(1, 1), force_hit(2, 2), force_hit(4, 4)};
    // 0x4000 is 0.25, which at mass 20 gives a momentum of 5, enough to pass the top threshold of
    // 4. Lowering the mass or this limit so that their product falls below 4 would put the
    // strongest hit out of reach.
    ball->maxVelocity = Fix(0x4000);
    ball->maxVelocityPerHit = Fix(0x2000);
    return ball;
}

// `onFrames` counts frames at 60 a second: the lever's 180 last 3 seconds, the target's 120 last
// 2.
std::shared_ptr<ActivableData> activable(ActivationTypeEnum type, int32_t onFrames)
{
    auto data = std::make_shared<ActivableData>();
    data->sprite.set_Path(String(switchSpritePath));
    data->activationType = type;
    data->deactivateTimerDuration = onFrames;
    return data;
}


}  // namespace

std::vector<Asset> assets()
{
    auto dispenser = activable(ActivationTypeEnum::pressPickupButton, -1);
    dispenser->destroyOnActivation = true;
    // Both boxes last 4 frames, the whole of "Swing", so the ball can hit and be hit at every
    // point of the animation.
    return {asset<AnimatedSpriteData>(ballSpritePath, sprite({animation("Swing", 4, {hanging_box(CollisionBoxEnum::hit, 4),
                                                                                      hanging_box(CollisionBoxEnum::hurtOverride, 4)})})),
            asset<AnimatedSpriteData>(switchSpritePath,
                                      sprite({animation("idle", 1), animation("activate", 6), animation("activated", 1),
                                              animation("deactivate", 6), animation("destroying", 12)})),
            asset<BallData>(ballPath, wrecker()),
            asset<ActivableData>(leverPath, activable(ActivationTypeEnum::pressPickupButton, 180)),
            asset<ActivableData>(platePath, activable(ActivationTypeEnum::pressurePlate, 2)),
            asset<ActivableData>(targetPath, activable(ActivationTypeEnum::hit, 120)),
            asset<ActivableData>(dispenserPath, dispenser)};
}

}  // namespace sample_robots
