#pragma once
// Camera: one camera of a level (the level state's camera list; the first
// frames the action and is what the view, the spawn search, the camera walls
// of the collision pass and the HUD read). It is part of the simulation: it
// follows the players (their average, a look-ahead that swings with the
// direction of travel and a slack chain), a scripted goto target or the one
// character a freeze focuses on; it stays inside the level's dynamic walls
// and the decor's camera zones; and it approaches its goal through two
// smoothing stages under a speed limit. Orthographic: its viewing distance
// follows the height of its view.
//
// Stored form: fields 1 to 15, then 1000 to 1003; a target is written only
// when present and read merged into the present one. A constructed camera
// is not a camera of zeros: see the member defaults.
//
// Cost: update_ortho gathers its segments into the thread's scratch segment
// list and allocates nothing once that list has grown. Main thread, with the
// game state current (it reads the facade).

#include "core/bounding_box2d.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/record.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "schema/camera_target.h"

#include <cstdint>
#include <memory>

class GameplayConfigData;

class Camera {
public:
    using ScrollingDirectionEnum = CameraScrollingDirectionEnum;
    using Target = CameraTarget;

    // The distance from the camera to the gameplay plane for the default
    // view height (13.036753 cut to 16 fraction bits: half of 10.8 over
    // tan 22.5 degrees), the decor's parallax reference. Never stored.
    static constexpr Fix orthoDefaultDistance{0x000D0968};
    static constexpr Fix defaultSizeY{0x000ACCCC};  // 10.8

    // One frame of motion, unless the tuning asks for a perspective camera.
    void update();
    // One frame of motion: `smooth` false lands on the goal at once (a level
    // start); `walls` false lets the view cross the dynamic walls.
    void update_ortho(bool smooth, bool walls);
    // A cut: position and intermediate position go to `p` unsmoothed.
    void set_position(FixVec2 p);

    FixVec2 LevelSpacePosition() const { return FixVec2(position.x, position.y); }
    Vec3 FloatPosition() const { return position.obsolete_float(); }
    // Truncates to fixed point; the intermediate position follows.
    void set_FloatPosition(Vec3 value);
    // (width, height) of the view.
    FixVec2 Size() const { return FixVec2(get_size_x(sizeY), sizeY); }
    Vec2 FloatSize() const { return Vec2(get_size_x(static_cast<float>(sizeY)), static_cast<float>(sizeY)); }
    // The 16:9 width of a view `height` tall.
    static Fix get_size_x(Fix height) { return height * Fix::from_int(16) / Fix::from_int(9); }
    static float get_size_x(float height) { return height * 16.0f / 9.0f; }
    // The float rectangle of FloatSize centred on the float level-space position.
    BoundingBox2d_s LevelSpaceBounds() const;

    FixVec3 position{Fix(0), Fix(0), orthoDefaultDistance};
    FixVec3 intermediatePosition{Fix(0), 2, 5};
    Fix sizeY = defaultSizeY;
    std::shared_ptr<Target> gotoTarget;
    int32_t afterFreezeTimer = 0;
    Fix freezeZoomCoef = 1;
    FixVec2 freezeOffset;
    Fix freezeSpeed = 99;
    ScrollingDirectionEnum scrollingDirection = ScrollingDirectionEnum::horizontal;
    Fix offsetFactor = 1;
    Fix previousTargetPosXWithoutOffset;
    // The height limits that level scripting sets to make a vertically
    // scrolling section behave like an arena.
    Fix maxHeight = Fix::MaxValue;
    Fix minHeight = Fix::MinValue;
    int32_t gotoNoneSmoothingTimer = 0;
    Fix accelerationFactor = 1;
    Vec2 _rotation;  // yaw, pitch
    Fix distanceOffset;
    float verticalFov = 0.7853982f;  // a quarter of pi, radians
    bool doUpdate = true;

private:
    void update_ortho(const GameplayConfigData& config, bool smooth, bool walls);
};
KEX_CLASS(Camera,
    KEX_FIELD(1, position),
    KEX_FIELD(2, intermediatePosition),
    KEX_FIELD(3, sizeY),
    KEX_FIELD(4, gotoTarget),
    KEX_FIELD(5, afterFreezeTimer),
    KEX_FIELD(6, freezeZoomCoef),
    KEX_FIELD(7, freezeOffset),
    KEX_FIELD(8, freezeSpeed),
    KEX_FIELD(9, scrollingDirection),
    KEX_FIELD(10, offsetFactor),
    KEX_FIELD(11, previousTargetPosXWithoutOffset),
    KEX_FIELD(12, maxHeight),
    KEX_FIELD(13, minHeight),
    KEX_FIELD(14, gotoNoneSmoothingTimer),
    KEX_FIELD(15, accelerationFactor),
    KEX_FIELD(1000, _rotation),
    KEX_FIELD(1001, distanceOffset),
    KEX_FIELD(1002, verticalFov).label("Vertical Fov"),
    KEX_FIELD(1003, doUpdate))
