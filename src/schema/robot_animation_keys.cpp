// The key look-ups of a robot's part animations: where a part stands at a
// frame and which hit key is in force. Fixed point only: the simulation
// reads them every frame.
#include "schema/robot_data.h"

#include "core/fix_math.h"

#include <typeinfo>

namespace {

using Keyframe = RobotAnimation::Keyframe;

// pi as the arch's half period, in the raw form the curves were tuned with.
constexpr Fix arcPi = Fix(205887);

}  // namespace

bool RobotAnimation::PartAnimation::get_position(int32_t frame, FixVec3& position) const
{
    std::shared_ptr<Keyframe> prev;
    std::shared_ptr<Keyframe> next;
    Fix t;
    math::interpolate(keyframeArray, frame, prev, next, t, &typeid(Keyframe::PosKey));
    if (!prev) {
        position = FixVec3();
        return false;
    }
    const auto& from = static_cast<const Keyframe::PosKey&>(*prev);
    const auto& to = static_cast<const Keyframe::PosKey&>(*next);
    position = from.position + (to.position - from.position) * t;
    position.y = position.y + math::sin_radians(t * arcPi) * from.curveHeight;
    return true;
}

std::shared_ptr<RobotAnimation::Keyframe::HitKey> RobotAnimation::PartAnimation::get_hit_key(int32_t frame) const
{
    std::shared_ptr<Keyframe> prev;
    std::shared_ptr<Keyframe> next;
    if (!math::get_keys(keyframeArray, frame, prev, next, &typeid(Keyframe::HitKey))) return nullptr;
    return std::static_pointer_cast<Keyframe::HitKey>(prev);
}

FixBoundingBox3d_s RobotAnimation::Keyframe::HitKey::get_hit_box(FixBoundingBox3d_s hurtBox) const
{
    hurtBox.min.x = hurtBox.min.x - math::abs(addLeft);
    hurtBox.max.x = hurtBox.max.x + math::abs(addRight);
    hurtBox.min.z = hurtBox.min.z - math::abs(addDepthBack);
    hurtBox.max.z = hurtBox.max.z + math::abs(addDepthFront);
    return hurtBox;
}
