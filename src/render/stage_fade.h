#pragma once
// The stage-transition fade of a frame: its amount (0 for none, 1 fully
// faded) and direction, and the fade-in cursor that runs from 0 to 1 at each
// stage start while the game is not paused (held while a survival stage's
// extra warm-up runs).
//
// - Leaving (the exit cursor F > 0, unless the level disables its fades):
//   fade F in the level's out direction (or the configured default).
// - Arriving (cursor below 1): the opposite of the in direction; the cursor
//   advances by dt over the transition duration, which it reaches in one
//   step when the duration is not positive, and stops at 1.
// - Survival game over: the game-over cut-scene's progress (no fade when the
//   cut-scene has no length).
// A bonus transition cursor replaces the exit cursor and makes the fade a
// bonus fade, which ends once both transitions are over.
//
// Plain values; any thread.

#include "core/vec2.h"

#include <cstdint>

struct StageFadeInput {
    float nextLevelTransitionCursor = -1;  // -1: no level exit runs
    float gotoBonusTransitionCursor = -1;  // -1: no bonus transition runs
    bool levelExists = false;
    bool fadeDisabled = false;
    Vec2 fadeDirectionOverrideIn;
    Vec2 fadeDirectionOverrideOut;
    Vec2 defaultDirection{1, 0};
    bool paused = false;
    int32_t transitionDurationFrames = 34;
    bool survival = false;
    bool survivalFirstLevelInLayer = false;
    int32_t waitDurationBeforeFirstEnemy = 0;              // frames
    int32_t waitDurationBeforeFirstEnemyFirstLevelInLayer = 0;  // frames
    bool isGameOver = false;
    float currentCutsceneTimer = 0;      // frames
    int32_t gameOverCutsceneDuration = 0;  // frames
    float dt = 0;
};

struct StageFadeState {
    float startOfSessionTransitionCursor = 0;
    float warmUpExtraTimer = 0;  // frames
    bool fadeToBonus = false;
};

struct StageFade {
    float amount = 0;
    Vec2 direction;
};

StageFade compute_stage_fade(const StageFadeInput& input, StageFadeState& state);
