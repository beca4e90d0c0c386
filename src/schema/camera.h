#pragma once
// Camera: the run-time state of one camera of a level, written only into
// game dumps (the level state's camera list); Camera+Target: a place for a
// camera to go to (a position, the height to show there, damping, speed, an
// optional character to track), both the present target of a camera and
// the data of the set_camera command. The camera's behaviour lives with the
// gameplay; only the stored form is here. Main thread, with the game state.
//
// Stored form: Camera's fields run 1 to 15, then 1000 to 1003; a target is
// written only when present and read merged into the present one. A
// constructed camera is not a camera of zeros: see the member defaults.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/fix_vec3.h"
#include "core/vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"

#include <cstdint>
#include <memory>

class Camera {
public:
    enum class ScrollingDirectionEnum : int32_t {
        horizontal = 0,
        vertical = 1,
        vertical_no_downward = 2,
        vertical_no_upward = 3,
        count = 4,
    };

    class Target {
    public:
        FixVec2 position;
        Fix sizeY{0x000ACCCC};         // 10.8
        Fix dampingFactor{0x00003333};  // 0.2: the share of the old position kept
        Fix maxSpeed = 1;
        AssetRef_s<CharacterData> character;  // the character to track
        bool trackAnyEnemy = false;
        FixVec2 characterTrackingOffset;
    };

    // The distance from the camera to the gameplay plane (13.036753 cut to
    // 16 fraction bits), the decor's parallax reference. Never stored.
    static constexpr Fix orthoDefaultDistance{0x000D0968};

    FixVec3 position{Fix(0), Fix(0), orthoDefaultDistance};
    FixVec3 intermediatePosition{Fix(0), 2, 5};
    Fix sizeY{0x000ACCCC};  // 10.8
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

    // One frame of the camera towards its goal, smoothed or not, held by the
    // level's camera walls or not (the simulation defines it).
    void update_ortho(bool smoothed, bool withWalls);
};
KEX_ENUM(Camera::ScrollingDirectionEnum, horizontal, vertical, vertical_no_downward, vertical_no_upward, count)
KEX_CLASS(Camera::Target,
    KEX_FIELD(1, position),
    KEX_FIELD(2, sizeY),
    KEX_FIELD(3, dampingFactor),
    KEX_FIELD(4, maxSpeed),
    KEX_FIELD(5, character),
    KEX_FIELD(6, trackAnyEnemy),
    KEX_FIELD(7, characterTrackingOffset))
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
