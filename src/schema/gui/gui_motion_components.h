#pragma once
// Component kinds that move or animate their node or show score pop-ups: an
// eased copy of a GUI value into the tweened cursor, a falling life-bar
// block, a spinner, a wiggle, cut-scene playback toward the key of a state,
// and the queue of score pop-ups. Each is a kind part of the component
// message (schema/gui/gui_component_data.h) under its number. Defaults are
// the constructors' values.

#include "core/array.h"
#include "core/color.h"
#include "core/vec2.h"
#include "core/record.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"

#include <cstdint>

// Eases `source` into the binding context's tweened cursor, holding it for
// preTweenDelay updates after a `delayOn` event.
class GuiSetTweenCursorData : public GuiComponentData {
public:
    enum class waitEventEnum : int32_t { enemyHit, playerHit, bossHit, playerPickup, newStage, none, count };

    GuiValueEnum source = GuiValueEnum::characterLife;
    // Share of the remaining difference covered per update (with `linear`,
    // three times the fixed step).
    float tweenFactor = 0.0f;
    int32_t preTweenDelay = 0;
    waitEventEnum delayOn = waitEventEnum::enemyHit;
    // Falls are taken at once; only rises are eased.
    bool noDownTween = false;
    bool linear = false;
};
KEX_ENUM(GuiSetTweenCursorData::waitEventEnum, enemyHit, playerHit, bossHit, playerPickup, newStage, none, count)
KEX_SUBCLASS(GuiSetTweenCursorData, GuiComponentData, 13,
    KEX_FIELD(1, source),
    KEX_FIELD(2, tweenFactor),
    KEX_FIELD(3, preTweenDelay),
    KEX_FIELD(4, delayOn),
    KEX_FIELD(5, noDownTween),
    KEX_FIELD(6, linear),
    KEX_TYPE_LABEL("tween cursor"))

// When a life value drops, the block of the bar between the old and new
// value falls away.
class GuiSetBlockFallData : public GuiComponentData {
public:
    GuiValueEnum bankedLife = GuiValueEnum::characterLife;
    // Updates of 1/60 s.
    int32_t fallTime = 0;
    Vec2 offset;
    // Exponent of the fall's progress.
    float acceleration = 0.0f;
    // bankedLife must exceed it for its next change to start a fall.
    GuiValueEnum life = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiSetBlockFallData, GuiComponentData, 14,
    KEX_FIELD(1, bankedLife),
    KEX_FIELD(2, fallTime),
    KEX_FIELD(3, offset),
    KEX_FIELD(4, acceleration),
    KEX_FIELD(5, life),
    KEX_TYPE_LABEL("falling chunk"))

// Turns its node continuously (radians per second) about `origin`.
class GuiSpinnerData : public GuiComponentData {
public:
    float roationSpeed = 0.5f;
    Vec2 origin;
};
KEX_SUBCLASS(GuiSpinnerData, GuiComponentData, 27,
    KEX_FIELD(1, roationSpeed),
    KEX_FIELD(2, origin),
    KEX_TYPE_LABEL("Gui spinner"))

// Moves its node back and forth on a sine wave of the wall clock.
class GuiWiggleData : public GuiComponentData {
public:
    Vec2 amplitude = Vec2::right;
    // Wiggles per second.
    float frequency = 1.0f;
};
KEX_SUBCLASS(GuiWiggleData, GuiComponentData, 74,
    KEX_FIELD(1, amplitude),
    KEX_FIELD(2, frequency),
    KEX_TYPE_LABEL("Wiggle"))

// Steps its cut-scene node's time toward the key (in frames) of the state
// that a GUI value selects; field 1 is unused.
class GuiPlayToKeyData : public GuiComponentData {
public:
    Array<int32_t> stateKeyArray = Array<int32_t>(4);
    GuiValueEnum value = GuiValueEnum::characterLife;
};
KEX_SUBCLASS(GuiPlayToKeyData, GuiComponentData, 75,
    KEX_FIELD(2, stateKeyArray).label("Key ids"),
    KEX_FIELD(3, value),
    KEX_TYPE_LABEL("Play to Key"))

// Shows the player's score gains as a queue of "+" pop-ups, and the
// "NEW_LIFE" and "NEW_STAR" messages.
class GuiAddedScoreData : public GuiComponentData {
public:
    // Seconds one pop-up is shown.
    float displayDuration = 0.5f;
    // Offset a pop-up moves by while it fades, and the exponent of that move.
    Vec2 offset = Vec2::up;
    float acceleration = 1.0f;
    // Extra scale of a new pop-up, gone over scaleDuration seconds.
    float extraScale = 0.125f;
    float scaleDuration = 0.25f;
    // Raised to the number of waiting pop-ups: how early one cuts the current short.
    float cutoffTime = 0.5f;
    float extraTimeForText = 0.25f;
    Color_s newLifeColor = Color_s::red;
    Color_s newStarColor = Color_s::yellow;
};
KEX_SUBCLASS(GuiAddedScoreData, GuiComponentData, 76,
    KEX_FIELD(1, displayDuration),
    KEX_FIELD(2, offset),
    KEX_FIELD(3, acceleration),
    KEX_FIELD(4, extraScale),
    KEX_FIELD(5, scaleDuration),
    KEX_FIELD(6, cutoffTime),
    KEX_FIELD(7, extraTimeForText),
    KEX_FIELD(8, newLifeColor),
    KEX_FIELD(9, newStarColor),
    KEX_TYPE_LABEL("set added score"))
