#pragma once
// Fighters painted as simple shaded figures: a look (colours, build, head)
// and a pose (where the body and each limb point) make one frame. Every
// figure stands in a frame of `frameWidth` x `frameHeight` pixels, its feet
// on the bottom row when standing, facing right.
//
// Angles are degrees, rounded to 5: a limb's 0 points straight down and 90
// straight forward; the torso's 0 is upright and 90 lies forward. Plain
// values, any thread.

#include "data_folder/textures_raster.h"

namespace textures {

inline constexpr int32_t frameWidth = 80;
inline constexpr int32_t frameHeight = 96;

enum class HeadShape : int32_t { round, helmet, hood };

struct Look {
    Rgb skin;
    Rgb top;
    Rgb bottom;
    Rgb accent;  // hair, helmet or hood
    HeadShape head = HeadShape::round;
    int32_t limbRadius = 4;
    int32_t torsoRadius = 7;
    int32_t sizePercent = 100;  // limb and torso lengths; the boss stands taller
    Rgb shoes{235, 235, 230};
};

struct Pose {
    Point hip;  // offset from the standing hip
    int32_t torso = 5;
    int32_t backUpperArm = 15;
    int32_t backForearm = 150;
    int32_t frontUpperArm = 30;
    int32_t frontForearm = 135;
    int32_t backThigh = -10;
    int32_t backShin = -10;
    int32_t frontThigh = 15;
    int32_t frontShin = 5;
};

// Where a pose puts its joints, in frame pixels.
struct Skeleton {
    Point hip, neck, head;
    Point backElbow, backHand, frontElbow, frontHand;
    Point backKnee, backFoot, frontKnee, frontFoot;
};

Skeleton skeleton(const Look& look, const Pose& pose);
// The frame of one pose: back limbs, torso, head, then front limbs.
Canvas paint_figure(const Look& look, const Pose& pose);

}  // namespace textures
