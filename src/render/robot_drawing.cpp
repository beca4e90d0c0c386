/*
 * Draws robot parts and joints, displaced sideways by their hit freeze. Both paths end in
 * draw_shaken: a part supplies its own offset, while a joint's comes from joint_freeze_offset.
 * Joints reach the view's list through RobotDrawableGroup; one without a sprite draws nothing and
 * reports zeros, an empty box and false.
 */
#include "render/robot_drawing.h"

#include "gameplay/objects/robot_instance.h"
#include "render/sprite_drawing.h"
#include "schema/graphics_config_data.h"
#include "schema/main_root_content.h"

namespace robot_drawing {
namespace {

float vibration_distance()
{
    // Built once, as the fallback distance while no graphics configuration exists.
    static const GraphicsConfigData defaults;
    const std::shared_ptr<GraphicsConfigData> config = main_::get_GraphicsConfig();
    return (config ? *config : defaults).hitFreezeVibrationDistance;
}

void draw_shaken(AnimatedSprite& sprite, Vec3 offset, RenderStyleEnum style, bool flag)
{
    // The flag is passed on only for a sprite strictly below height 0; at exactly 0 it is dropped.
    const bool belowZero = sprite.position.y < Fix();
    sprite_drawing::draw_ex(sprite, offset, style, Vec2{1, 1}, flag && belowZero, Vec2{1, 1}, sprite._color, 1.0f);
}

}  // namespace

Vec3 joint_freeze_offset(const RobotJointInstance& joint)
{
    // The low two bits repeat every four timer values and 3 folds back to 1, so timers 7, 6, 5, 4
    // give steps 1, 2, 1, 0.
    int32_t step = joint.hitFreezeTimer & 3;
    if (step == 3) step = 1;
    return Vec3(vibration_distance() * static_cast<float>(-joint.hitDirection) * static_cast<float>(step), 0.0f, 0.0f);
}

void draw_part(RobotPartInstance& part, RenderStyleEnum style, bool flag)
{
    const std::shared_ptr<RobotInstance> robot = part.ParentRobot();
    // A part with no parent robot is still drawn.
    if (!part.sprite || (robot && robot->IsHidden())) return;
    draw_shaken(*part.sprite, part.HitFreezeOffset(), style, flag);
}

}  // namespace robot_drawing

void RobotJointDrawable::draw(RenderStyleEnum style, bool flag)
{
    if (!_joint->sprite) return;
    robot_drawing::draw_shaken(*_joint->sprite, robot_drawing::joint_freeze_offset(*_joint), style, flag);
}

float RobotJointDrawable::DrawOrder() const { return _joint->sprite ? _joint->sprite->DrawOrder() : 0.0f; }
float RobotJointDrawable::GameplayPlaneDrawOrder() const
{
    return _joint->sprite ? _joint->sprite->GameplayPlaneDrawOrder() : 0.0f;
}
BoundingBox2d_s RobotJointDrawable::Bounds() const { return _joint->sprite ? _joint->sprite->Bounds() : BoundingBox2d_s(); }
float RobotJointDrawable::SlopeX() const { return _joint->sprite ? static_cast<float>(_joint->sprite->position.x) : 0.0f; }
bool RobotJointDrawable::IsBelowZero() const { return _joint->sprite && _joint->sprite->position.y < Fix(); }

void RobotDrawableGroup::add_children_to_list(SortedDrawableList*& list)
{
    if (_robot->IsHidden()) return;
    // The list gets pointers into the span, so the joints must outlive its use.
    for (RobotJointDrawable& joint : _joints) list->push_back(&joint);
}
