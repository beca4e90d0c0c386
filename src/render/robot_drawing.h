#pragma once
// Drawing robots in the gameplay view: a part's sprite (nothing while its
// robot is hidden) and each joint's sprite, both shaken sideways while they
// are frozen by a hit. A draw reads the robot and changes none of its
// simulated fields, so a drawn game steps exactly as an undrawn one.
//
// RobotJointDrawable is one joint as the view's sorted lists hold it
// (ordered, bounded and slope-placed as its sprite, clipped below the
// ground); RobotDrawableGroup hands a robot's joints to the gameplay plane
// unless the robot is hidden. Both point into the running game for one
// frame. Main thread, inside a view's draw.

#include "core/vec3.h"
#include "render/slope_position.h"
#include "render/sorted_drawable_group.h"
#include "sprites/render_style_enum.h"
#include "sprites/sorted_drawable.h"

#include <span>

class RobotInstance;
class RobotJointInstance;
class RobotPartInstance;

namespace robot_drawing {

// The joint's sideways shake: the vibration step times -hitDirection times
// 0, 1, 2, 1 as its freeze timer runs down.
Vec3 joint_freeze_offset(const RobotJointInstance& joint);
void draw_part(RobotPartInstance& part, RenderStyleEnum style, bool flag);

}  // namespace robot_drawing

class RobotJointDrawable final : public ISortedDrawable, public ISlopePositioned, public IClipBelowZero {
public:
    explicit RobotJointDrawable(RobotJointInstance& joint) : _joint(&joint) {}

    void draw(RenderStyleEnum style, bool flag) override;
    float DrawOrder() const override;
    float GameplayPlaneDrawOrder() const override;
    float Slope() const override { return 0.0f; }
    BoundingBox2d_s Bounds() const override;
    DetailEnum IsDetail() const override { return DetailEnum::auto_; }
    float SlopeX() const override;
    bool IsBelowZero() const override;

private:
    RobotJointInstance* _joint;
};

class RobotDrawableGroup final : public ISortedDrawableGroup {
public:
    RobotDrawableGroup(const RobotInstance& robot, std::span<RobotJointDrawable> joints) : _robot(&robot), _joints(joints) {}

    RenderLayerEnum RenderLayer() const override { return RenderLayerEnum::gameplay; }
    void add_children_to_list(SortedDrawableList*& list) override;

private:
    const RobotInstance* _robot;
    std::span<RobotJointDrawable> _joints;
};
