#pragma once
// Evaluating a cut-scene track's keys at a time (seconds): the key search
// and the blend of the two keys around the time with the earlier key's
// easing curve. A type without keys, or a time before its first key, gives
// the type's initial value; on and after the last key, the last key's value.
// Pure functions; any thread; allocates nothing.

#include "core/color.h"
#include "core/vec2.h"
#include "schema/gui/gui_cutscene_data.h"

// The frame length the keys' times are counted in: 1/60 s in single precision.
inline constexpr float cutsceneFrameDuration = 1.0f / 60.0f;

// What a track writes into its target at one time.
struct CutsceneTrackValues {
    Vec2 positionOffset;
    Color_s color = Color_s::white;
    Vec2 scale{1.0f, 1.0f};
    float cursor = 0.0f;
};

CutsceneTrackValues evaluate_track(const GuiCutsceneData::CutsceneTrack& track, float time);
