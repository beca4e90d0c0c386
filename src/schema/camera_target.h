#pragma once
// Camera+Target: a place for a camera to go to (a position, the height to
// show there, damping, speed, an optional character to track), both the
// present target of a camera and the data of the set_camera command; and
// Camera+ScrollingDirectionEnum, which the set_camera_scrolling_direction
// command stores. Both are declared here under their nested names because
// level data stores them and the schema cannot name the camera itself, which
// lives with its behaviour (gameplay/camera.h) and takes them as its nested
// types. Main thread, with the game state.

#include "core/fix.h"
#include "core/fix_vec2.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/character_data.h"

#include <cstdint>

enum class CameraScrollingDirectionEnum : int32_t {
    horizontal = 0,
    vertical = 1,
    vertical_no_downward = 2,
    vertical_no_upward = 3,
    count = 4,
};
KEX_ENUM_NAMED(CameraScrollingDirectionEnum, "Camera::ScrollingDirectionEnum", horizontal, vertical,
               vertical_no_downward, vertical_no_upward, count)

class CameraTarget {
public:
    FixVec2 position;
    Fix sizeY{0x000ACCCC};         // 10.8
    Fix dampingFactor{0x00003333};  // 0.2: the share of the way covered each frame
    Fix maxSpeed = 1;
    AssetRef_s<CharacterData> character;  // the character to track
    bool trackAnyEnemy = false;
    FixVec2 characterTrackingOffset;
};
KEX_RECORD_DECLARATION(Class, (CameraTarget), "Camera::Target", void, (), 0, true,
    KEX_FIELD(1, position),
    KEX_FIELD(2, sizeY),
    KEX_FIELD(3, dampingFactor),
    KEX_FIELD(4, maxSpeed),
    KEX_FIELD(5, character),
    KEX_FIELD(6, trackAnyEnemy),
    KEX_FIELD(7, characterTrackingOffset))
