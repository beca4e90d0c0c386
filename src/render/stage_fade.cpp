/*
 * Turns a frame's transition cursors into one fade amount and direction. A running exit takes
 * precedence over the arrival fade, and that over the survival game-over fade. Only the arrival
 * branch advances the caller's cursor, so the state must persist between frames and the cursor
 * stands still during an exit fade.
 */
#include "render/stage_fade.h"

#include <algorithm>

namespace {

Vec2 out_direction(const StageFadeInput& input)
{
    return input.levelExists && input.fadeDirectionOverrideOut != Vec2() ? input.fadeDirectionOverrideOut
                                                                         : input.defaultDirection;
}

Vec2 in_direction(const StageFadeInput& input)
{
    return input.levelExists && input.fadeDirectionOverrideIn != Vec2() ? input.fadeDirectionOverrideIn
                                                                        : input.defaultDirection;
}

void advance_cursor(const StageFadeInput& input, StageFadeState& state)
{
    const bool holdsWarmUp = input.survival && input.survivalFirstLevelInLayer;
    float& cursor = state.startOfSessionTransitionCursor;
    if (holdsWarmUp && cursor < 0.25f) state.warmUpExtraTimer = 0;
    const int32_t extraWait = input.waitDurationBeforeFirstEnemyFirstLevelInLayer - input.waitDurationBeforeFirstEnemy;
    // Waits of 90 and 60 frames leave 30 extra: the timer gains dt * 60 a call, and returning
    // early freezes the cursor until it reaches 30.
    if (holdsWarmUp && cursor > 0.25f && static_cast<float>(extraWait) > state.warmUpExtraTimer) {
        state.warmUpExtraTimer += input.dt * 60.0f;
        return;
    }
    const float duration = static_cast<float>(input.transitionDurationFrames) / 60.0f;
    cursor = duration > 0 ? std::min(cursor + input.dt / duration, 1.0f) : 1.0f;
}

}  // namespace

StageFade compute_stage_fade(const StageFadeInput& input, StageFadeState& state)
{
    StageFade fade;
    float exitCursor = input.nextLevelTransitionCursor;
    if (input.gotoBonusTransitionCursor != -1) {
        exitCursor = input.gotoBonusTransitionCursor;
        // Kept in the state because the bonus cursor may be back at -1 while the next stage still
        // fades in.
        state.fadeToBonus = true;
    }
    if (exitCursor > 0 && !(input.levelExists && input.fadeDisabled)) {
        fade = {exitCursor, out_direction(input)};
    } else if (state.startOfSessionTransitionCursor < 1) {
        fade.direction = Vec2() - in_direction(input);
        if (!input.paused) advance_cursor(input, state);
        // Read after the advance, so the first unpaused frame already shows slightly less than a
        // full fade.
        fade.amount = 1 - state.startOfSessionTransitionCursor;
    } else if (input.survival && input.isGameOver && input.gameOverCutsceneDuration > 0) {
        fade = {1 - input.currentCutsceneTimer / static_cast<float>(input.gameOverCutsceneDuration), out_direction(input)};
    }
    if (state.fadeToBonus && !(exitCursor > 0) && state.startOfSessionTransitionCursor >= 1) state.fadeToBonus = false;
    return fade;
}
