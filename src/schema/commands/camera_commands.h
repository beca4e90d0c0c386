/*
 * Declares the parameters of camera, sound, display and session commands, each kind a final
 * subclass of FunctionData with plain public fields. The classes carry data only; what a command
 * does is decided by the code that reads its fields. KEX_SUBCLASS ties a class to its kind number
 * and each field to a field number, and those numbers identify stored data. Renumbering a kind or
 * field would therefore make existing data load as something else, while a C++ name can change if
 * its users follow.
 */
#pragma once
// The kinds that drive the camera, what the players see and hear
// (feedbacks, sound events, music, cut-scenes, signs, the boss sequence)
// and the session and mode settings. Stored form: the kind part under the
// kind's number (the tag of each declaration). A default asset path only
// matters for a kind part without that field: references are always written.

#include "core/fix.h"
#include "core/string.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/camera_target.h"
#include "schema/feedback_data.h"
#include "schema/function_data.h"
#include "schema/gui/gui_node_data.h"
#include "schema/session_enums.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <memory>

// A kind without fields says everything through its number; its class exists so that the number
// has a type to load into.
class FunctionData::set_boss_mode final : public FunctionData {};
KEX_SUBCLASS(FunctionData::set_boss_mode, FunctionData, 54)

class FunctionData::set_boss_end_3 final : public FunctionData {};
KEX_SUBCLASS(FunctionData::set_boss_end_3, FunctionData, 84)

class FunctionData::stop_feedback final : public FunctionData {};
KEX_SUBCLASS(FunctionData::stop_feedback, FunctionData, 88)

class FunctionData::set_training_cleared final : public FunctionData {};
KEX_SUBCLASS(FunctionData::set_training_cleared, FunctionData, 105)

class FunctionData::set_camera final : public FunctionData {
public:
    // Null until a target is set or read, so code that runs the command must test it before use.
    std::shared_ptr<CameraTarget> target;
    int32_t gotoNoneSmoothingDuration = 0;
};
KEX_SUBCLASS(FunctionData::set_camera, FunctionData, 21,
    KEX_FIELD(1, target),
    KEX_FIELD(2, gotoNoneSmoothingDuration))

class FunctionData::set_camera_offset final : public FunctionData {
public:
    // Shown under the label "override". A default command has this on with all three offsets at
    // zero, so data that means to leave the camera alone has to say false.
    bool over = true;
    Fix offsetY;
    Fix offsetMinX;
    Fix offsetMaxX;
};
KEX_SUBCLASS(FunctionData::set_camera_offset, FunctionData, 53,
    KEX_FIELD(1, over).label("override"),
    KEX_FIELD(2, offsetY),
    KEX_FIELD(3, offsetMinX),
    KEX_FIELD(4, offsetMaxX))

// Sets the scrolling direction and the height bounds of every camera of the level.
class FunctionData::set_camera_scrolling_direction final : public FunctionData {
public:
    // The two bounds start at the extremes of Fix, so a bound left alone does not limit the
    // camera. Setting only minHeight to 2 gives a range from 2 upward with no ceiling.
    Fix cameraHeightStop = Fix::MaxValue;
    CameraScrollingDirectionEnum direction = CameraScrollingDirectionEnum::horizontal;
    Fix minHeight = Fix::MinValue;
};
KEX_SUBCLASS(FunctionData::set_camera_scrolling_direction, FunctionData, 59,
    KEX_FIELD(1, cameraHeightStop).label("max height"),
    KEX_FIELD(2, direction),
    KEX_FIELD(3, minHeight).label("min height"))

class FunctionData::play_feedback final : public FunctionData {
public:
    // The value is stored as its number, so a new position needs a new number and the present ones
    // must keep theirs. `count` is registered too, so a switch over this type has to cope with it.
    enum class PlayPositionEnum : int32_t {
        relative = 0,  // global when the context has no character or sprite
        world = 1,
        global = 2,
        count = 3,
    };

    AssetRef_s<FeedbackData> feedbackDataRef;
    Vec3 offset;
    PlayPositionEnum playPosition = PlayPositionEnum::relative;
};
// The field numbers below go from 1 to 3; keep the gap, since moving offset to 2 would lose the
// offsets in stored commands.
KEX_ENUM(FunctionData::play_feedback::PlayPositionEnum, relative, world, global, count)
KEX_SUBCLASS(FunctionData::play_feedback, FunctionData, 26,
    KEX_FIELD(1, feedbackDataRef).label("feedback"),
    KEX_FIELD(3, offset),
    KEX_FIELD(4, playPosition))

class FunctionData::post_audio_event final : public FunctionData {
public:
    String audioEvent;  // a sound-engine event
};
KEX_SUBCLASS(FunctionData::post_audio_event, FunctionData, 64,
    KEX_FIELD(1, audioEvent).label("audio event"))

class FunctionData::set_music final : public FunctionData {
public:
    String songRef;  // a sound-engine state
};
KEX_SUBCLASS(FunctionData::set_music, FunctionData, 10,
    KEX_FIELD(1, songRef).label("music state"))

class FunctionData::launch_cutscene final : public FunctionData {
public:
    AssetRef_s<GuiNodeData> cutsceneDataRef;  // the GUI layout that plays it
};
KEX_SUBCLASS(FunctionData::launch_cutscene, FunctionData, 38,
    KEX_FIELD(1, cutsceneDataRef).label("cutscene"))

// The sign that tells the players to move on.
class FunctionData::display_go final : public FunctionData {
public:
    // A blank that was stored replaces this default, so blank and absent differ: an absent field
    // shows GUI/Go, a stored blank removes the sign.
    AssetRef_s<SpriteData> sprite{String("GUI/Go")};  // blank takes the sign down
    // The position starts at (0, 0, 0), which is also a real place, so zero cannot stand for "no
    // position" and a separate flag is needed.
    bool usePosition = false;
    Vec3 position;
    bool blinkForever = false;  // until taken down, not 200 frames
    Vec2 movement;
};
KEX_SUBCLASS(FunctionData::display_go, FunctionData, 95,
    KEX_FIELD(1, sprite),
    KEX_FIELD(2, usePosition),
    KEX_FIELD(3, position),
    KEX_FIELD(4, blinkForever),
    KEX_FIELD(5, movement))

class FunctionData::set_display_train_warning final : public FunctionData {
public:
    // The Windows headers define near and far as empty macros. They must not be in effect where
    // this enumeration is read, or its first two names vanish and it no longer compiles.
    enum class WarningEnum : int32_t { near = 0, far = 1, high = 2, count = 3 };

    // A command names one warning and its state, so changing two warnings takes two commands.
    WarningEnum warning = WarningEnum::near;
    bool active = true;
};
KEX_ENUM(FunctionData::set_display_train_warning::WarningEnum, near, far, high, count)
KEX_SUBCLASS(FunctionData::set_display_train_warning, FunctionData, 71,
    KEX_FIELD(1, warning),
    KEX_FIELD(2, active))

class FunctionData::set_boss_end_1 final : public FunctionData {
public:
    AssetRef_s<FeedbackData> finalHitSound{String("Feedbacks/FxFinalHitSound")};
};
KEX_SUBCLASS(FunctionData::set_boss_end_1, FunctionData, 82,
    KEX_FIELD(1, finalHitSound))

class FunctionData::set_boss_end_2 final : public FunctionData {
public:
    AssetRef_s<GuiNodeData> clearGuiRef{String("GUI/gui_stage_clear")};
    bool playStageClearedMusic = true;
};
// Field numbers start at 2; number 1 stays free so that no later field picks up a meaning from it.
KEX_SUBCLASS(FunctionData::set_boss_end_2, FunctionData, 83,
    KEX_FIELD(2, clearGuiRef),
    KEX_FIELD(3, playStageClearedMusic))

class FunctionData::set_session_mode final : public FunctionData {
public:
    GameSessionModeEnum mode = GameSessionModeEnum::gameplay;
    bool deactivatePlayerCollisions = false;
};
KEX_SUBCLASS(FunctionData::set_session_mode, FunctionData, 22,
    KEX_FIELD(1, mode),
    KEX_FIELD(2, deactivatePlayerCollisions))

class FunctionData::set_achievement final : public FunctionData {
public:
    String id;  // the achievement's name
};
KEX_SUBCLASS(FunctionData::set_achievement, FunctionData, 91,
    KEX_FIELD(1, id))

class FunctionData::force_onboarding_tutorial_mode final : public FunctionData {
public:
    OnboardingTutorialModeEnum value = OnboardingTutorialModeEnum::none;
    int32_t duration = 0;
};
KEX_SUBCLASS(FunctionData::force_onboarding_tutorial_mode, FunctionData, 99,
    KEX_FIELD(1, value),
    KEX_FIELD(2, duration))

class FunctionData::set_training_options final : public FunctionData {
public:
    // Each option is a plain bool, so a command cannot say "leave this one as it is". One written
    // to turn on infiniteStars also carries infiniteSpecial = false, and a reader cannot tell that
    // from a deliberate off.
    bool infiniteSpecial = false;
    bool infiniteStars = false;
    bool invincibleNPC = false;
    bool dummyAI = false;
};
// The numbers jump from 3 to 5. A new option should take a number above 5, not the gap.
KEX_SUBCLASS(FunctionData::set_training_options, FunctionData, 104,
    KEX_FIELD(1, infiniteSpecial),
    KEX_FIELD(2, infiniteStars),
    KEX_FIELD(3, invincibleNPC),
    KEX_FIELD(5, dummyAI))
