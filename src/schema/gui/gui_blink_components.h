#pragma once
// Component kinds that make their node blink or light up: a free-running
// blink, a blink while a GUI value has a given truth (its blink is a whole
// component message through the component root), a pulse while selected, a
// style per menu-entry state, a leaderboard-row highlight, a flash on a value
// change and a highlight on validation. Each is a kind part of the component
// message (schema/gui/gui_component_data.h) under its number. Defaults are the
// constructors' values.

#include "core/color.h"
#include "core/easings.h"
#include "core/vec2.h"
#include "core/vec3.h"
#include "persistence/asset_ref.h"
#include "core/record.h"
#include "schema/action_enum.h"
#include "schema/feedback_data.h"
#include "schema/gui/gui_component_data.h"
#include "schema/gui/gui_value_enum.h"
#include "schema/meta_font.h"

#include <cstdint>
#include <memory>

// Blinks its node on the wall clock, playing a feedback at each blink.
class GuiBlinkData : public GuiComponentData {
public:
    // Blinks per second.
    float speed = 1.0f;
    // Exponent applied to the 0..1 wave.
    float bias = 1.0f;
    // Non-zero: the node stays visible and its colour follows the wave shaped
    // by this exponent; zero: hidden in the low half of the wave.
    float smooth = 0.0f;
    // Blinks after which the node stays hidden; 0: no limit.
    int32_t maxBlinkCount = 0;
    AssetRef_s<FeedbackData> feedback;
    // The wave's phase comes from the wall clock, not from the blink's start.
    bool globalTimer = false;
    bool affectTextFx = false;
    // The go prompt: the node also moves with the wave along the game's go direction.
    bool isGo = false;
};
KEX_SUBCLASS(GuiBlinkData, GuiComponentData, 15,
    KEX_FIELD(1, speed).label("speed(Hz)"),
    KEX_FIELD(2, bias),
    KEX_FIELD(3, smooth),
    KEX_FIELD(4, maxBlinkCount),
    KEX_FIELD(5, feedback),
    KEX_FIELD(6, globalTimer),
    KEX_FIELD(7, affectTextFx),
    KEX_FIELD(8, isGo),
    KEX_TYPE_LABEL("blink"))

// Pulses its node's colour while its menu entry is selected; field 4 is unused.
class GuiBlinkIfSelectedData : public GuiComponentData {
public:
    // The colour swings between (1 - depth) and 1 times the node colour.
    float blinkDepth = 0.4f;
    // Radians per second.
    float blinSpeed = 4.0f;
    bool useScrollMenuSelectedItem = false;
    int32_t spinnerId = 0;
};
KEX_SUBCLASS(GuiBlinkIfSelectedData, GuiComponentData, 19,
    KEX_FIELD(1, blinkDepth),
    KEX_FIELD(2, blinSpeed),
    KEX_FIELD(3, useScrollMenuSelectedItem),
    KEX_FIELD(5, spinnerId),
    KEX_TYPE_LABEL("blink if selected"))

// Gives a menu entry's node the style of its state, easing between
// `unselected` and `selected` and sliding by xOffset while selected;
// `validated` replaces a reached `selected` once the entry is validated.
class GuiHighlightIfSelectedData : public GuiComponentData {
public:
    // A new style is all zero, its font without a path.
    struct SelectionStyle_s {
        Color_s color;
        Color_s fxColor;
        float scale = 0.0f;
        AssetRef_s<MetaFont> font;
        // Pulse of the colours: frequency in Hz, depth, exponent of the wave.
        Vec3 blink;
    };

    // Negative: the binding context's entry.
    int32_t menuEntryId = -1;
    SelectionStyle_s selected{Color_s::white, Color_s::white, 1.0f, {}, {1.0f, 0.0f, 1.0f}};
    SelectionStyle_s unselected{Color_s::orange, Color_s::black, 1.0f, {}, {1.0f, 0.0f, 1.0f}};
    // Seconds to ease between the two states; 0 switches at once.
    float offsetDuration = 0.0f;
    CurveKeyTypeEnum offsetTweenType = CurveKeyTypeEnum::once;
    Vec2 xOffset;
    SelectionStyle_s validated{Color_s::white, Color_s::white, 1.0f, {}, {15.0f, 1.0f, 0.0f}};
};
KEX_STRUCT(GuiHighlightIfSelectedData::SelectionStyle_s,
    KEX_FIELD(1, color),
    KEX_FIELD(2, fxColor),
    KEX_FIELD(3, scale),
    KEX_FIELD(4, font).label("override font"),
    KEX_FIELD(5, blink),
    KEX_PROTO_ROOT)
KEX_SUBCLASS(GuiHighlightIfSelectedData, GuiComponentData, 41,
    KEX_FIELD(1, menuEntryId),
    KEX_FIELD(2, selected),
    KEX_FIELD(3, unselected),
    KEX_FIELD(4, offsetDuration),
    KEX_FIELD(5, offsetTweenType),
    KEX_FIELD(6, xOffset),
    KEX_FIELD(7, validated),
    KEX_TYPE_LABEL("Highlight if selected"))

// Swings its node's colour between two colours while the context's
// leaderboard row is `leaderboardIndex`.
class GuiHighlightIfLeaderboardIdMatchData : public GuiComponentData {
public:
    int32_t leaderboardIndex = 0;
    Color_s highlightColor1;
    Color_s highlightColor2;
    float blinkDepth = 0.4f;
    float blinSpeed = 4.0f;
};
KEX_SUBCLASS(GuiHighlightIfLeaderboardIdMatchData, GuiComponentData, 57,
    KEX_FIELD(1, leaderboardIndex),
    KEX_FIELD(2, highlightColor1),
    KEX_FIELD(3, highlightColor2),
    KEX_FIELD(4, blinkDepth),
    KEX_FIELD(5, blinSpeed),
    KEX_TYPE_LABEL("Highlight if leaderboard id match"))

// Flashes a colour over its node when a GUI value changes.
class GuiHighlightOnValueChangeData : public GuiComponentData {
public:
    GuiValueEnum value = GuiValueEnum::characterLife;
    // Length of the flash in updates of 1/60 s.
    int32_t fadeTimer = 15;
    Color_s color;
    bool additive = false;
    bool increaseOnly = false;
    // The text effect colour shows only during a flash.
    bool textFxUnmask = false;
};
KEX_SUBCLASS(GuiHighlightOnValueChangeData, GuiComponentData, 66,
    KEX_FIELD(1, value),
    KEX_FIELD(2, fadeTimer),
    KEX_FIELD(3, color),
    KEX_FIELD(4, additive),
    KEX_FIELD(5, increaseOnly),
    KEX_FIELD(6, textFxUnmask),
    KEX_TYPE_LABEL("Highlight on value change"))

// Scales and pulses its node while the closing transition started by
// `action` runs.
class GuiHighlightOnValidationData : public GuiComponentData {
public:
    ActionEnum action = ActionEnum::select;
    Vec3 blink{15.0f, 1.0f, 0.0f};
    Color_s color;
    float scale = 1.0f;
};
KEX_SUBCLASS(GuiHighlightOnValidationData, GuiComponentData, 68,
    KEX_FIELD(1, action),
    KEX_FIELD(2, blink),
    KEX_FIELD(3, color),
    KEX_FIELD(4, scale),
    KEX_TYPE_LABEL("Highlight on validation"))

// Runs its blink while the truth of a GUI value equals `valueIs`.
class GuiBlinkIfValueData : public GuiComponentData {
public:
    std::shared_ptr<GuiBlinkData> blinkData;
    GuiValueEnum value = GuiValueEnum::characterLife;
    bool valueIs = true;
};
KEX_SUBCLASS(GuiBlinkIfValueData, GuiComponentData, 79,
    KEX_FIELD(1, blinkData),
    KEX_FIELD(2, value),
    KEX_FIELD(3, valueIs),
    KEX_TYPE_LABEL("blink if value"))
