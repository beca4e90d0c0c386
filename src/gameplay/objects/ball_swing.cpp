// A ball's swing: its boxes turned with the angle, its centre, the speed
// thresholds, and the pendulum frame (angle, drag, pull back to rest).
#include "gameplay/objects/ball_instance.h"
#include "gameplay/objects/object_definition.h"

#include "core/fix_math.h"
#include "persistence/asset_cache.h"
#include "core/utils_log.h"
#include "gameplay/game.h"

namespace {

const Fix twoPi = Fix::pi * Fix::from_int(2);
const Fix noHitVelocityWithoutHits(1311);
const Fix slowdownAngle(6554);

// cos and sin of an angle in radians, through the cosine in degrees.
void cos_sin(Fix theta, Fix& c, Fix& s)
{
    const Fix degrees = theta * Fix::from_int(180) / Fix::pi;
    c = Fix::cos_degrees(degrees);
    s = Fix::cos_degrees(degrees - Fix::from_int(90));
}

}  // namespace

Fix BallInstance::get_Direction() const { return velocity < Fix() ? Fix::from_int(-1) : Fix::One; }

FixBoundingBox3d_s BallInstance::get_HurtBox()
{
    // The box is a function of the key: a kept one is the one current_box gives.
    const BoxKey_s key{asset_cache::get_assetByIdVersion(), sprite->dataRef.strongRef.get(), dataRef.strongRef.get(),
                       sprite->animationId, sprite->rotation, sprite->position, sprite->flipX, velocity > Fix()};
    if (key.spriteData && key == _hurtBoxKey) return _hurtBox;
    _hurtBox = current_box(CollisionBoxEnum::hurtOverride);
    // Resolved by the box just made: kept only when both references still hold what it read.
    _hurtBoxKey = key;
    _hurtBoxKey.spriteData = sprite->dataRef.strongRef.get() == key.spriteData && dataRef.strongRef.get() == key.ballData
                                 ? key.spriteData
                                 : nullptr;
    return _hurtBox;
}

FixBoundingBox3d_s BallInstance::current_box(CollisionBoxEnum kind) const
{
    // Asked by every hitter of the level for the ball's hurt box.
    const BallData* data = object_definition::of(const_cast<AssetRef_s<BallData>&>(dataRef));
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    BoundingBox2d_s flat = animation ? game::get_box(animation->boxArray, kind, 0) : BoundingBox2d_s();
    if (sprite->flipX) flat.flip_x();
    const Fix halfDepth = data ? data->hitBoxHalfDepth : Fix();
    FixBoundingBox3d_s box(FixBoundingBox2d_s(flat), -halfDepth, halfDepth);
    const FixVec3 centre = box.Center();
    // The box swings on the side the ball is heading to.
    const Fix cx = velocity > Fix() ? -centre.x : centre.x;
    Fix c;
    Fix s;
    cos_sin(sprite->rotation, c, s);
    const Fix rx = c * cx - s * centre.y;
    const Fix ry = s * cx + c * centre.y;
    const FixVec3 p = sprite->position;
    box.translate(FixVec3(rx + p.x - centre.x, ry + p.y - centre.y, p.z - centre.z));
    return box;
}

FixVec3 BallInstance::BallPosition() const
{
    const std::shared_ptr<AnimatedSprite::Animation_t> animation = sprite->Animation();
    const BoundingBox2d_s hurt =
        animation ? game::get_box(animation->boxArray, CollisionBoxEnum::hurtOverride, 0) : BoundingBox2d_s();
    const Fix cy = Fix::from_float(hurt.Center().y);
    Fix c;
    Fix s;
    cos_sin(sprite->rotation, c, s);
    return sprite->position + FixVec3(-(s * cy), c * cy, Fix());
}

bool BallInstance::IsNoHitVelocity() const
{
    const std::shared_ptr<BallData> data = Data();
    if (!data || data->mass <= Fix()) return true;
    const Fix threshold = data->hitByForce.Length() > 0 && data->hitByForce[0]
                              ? Fix::from_int(data->hitByForce[0]->force) / data->mass
                              : noHitVelocityWithoutHits;
    return math::abs(velocity) < threshold;
}

bool BallInstance::IsSlowdownMode() const { return IsNoHitVelocity() && math::abs(sprite->rotation) < slowdownAngle; }

bool BallInstance::has_valid_mass(const BallData& data)
{
    if (data.mass > Fix()) return true;
    if (!_dataErrorReported) {
        utils::data_error("Ball_update_" + dataRef.Path().str(), "Ball without a positive mass in " + dataRef.Path().str());
        _dataErrorReported = true;
    }
    return false;
}

void BallInstance::update()
{
    if (hitFreezeTimer > Fix()) {
        hitFreezeTimer = hitFreezeTimer - Fix::One;
        return;
    }
    update_animation(true);
    const std::shared_ptr<BallData> data = Data();
    if (!data || !has_valid_mass(*data)) {
        velocity = Fix();
        sprite->remove_all_feedbacks();
        return;
    }
    Fix theta = sprite->rotation + velocity;
    if (theta < -Fix::pi) theta = theta + twoPi;
    if (theta > Fix::pi) theta = theta - twoPi;
    sprite->rotation = theta;
    const Fix drag = IsSlowdownMode() ? data->drag * data->drag : data->drag;
    const Fix old = velocity;
    velocity = velocity * drag - theta / data->mass;
    // A new swing may hit the same targets again.
    if ((old < Fix()) != (velocity < Fix())) hitObjectList.Clear();
    sprite->remove_all_feedbacks();
}
