/*
 * Each update rewrites what the parent node draws with: its hidden flag, colour, offset or scale.
 * Colours mostly start again from the record's own through gui_sources::data_color, so a factor
 * applied on one update does not feed into the next; the value-change flash instead blends over an
 * override colour already on the node. The kinds that follow a selection read the entry, player
 * and leaderboard ids held in gui_context, so those must name the right item before the node
 * updates. GuiBlinkIfValue owns no wave of its own and drives an embedded GuiBlinkInstance on the
 * same parent.
 */
#include "gui/gui_blink_component_instances.h"

#include "core/easings.h"
#include "core/utils_math.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_wall_clock.h"
#include "core/color_products.h"
#include "persistence/asset_cache.h"
#include "render/feedback_players.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The selected-entry pulse: swings between 1 - depth and 1.
float pulse(float accumulator, float speed, float depth)
{
    thread_local gui_wall_clock::KeptSine sine;
    // The sine's -1 to 1 becomes 0 to depth and is then lifted by 1 - depth: a depth of 0.4 swings
    // between 0.6 and 1. Here speed is in radians per second, while GuiBlink's speed counts whole
    // cycles.
    return (sine(accumulator * speed) + 1.0f) * (depth / 2.0f) + (1.0f - depth);
}

Color_s mix(Color_s a, Color_s b, float x)
{
    // a + (b - a) x with x of 0 is a, channel by channel (core/color_products.h).
    if (x == 0.0f) return a;
    // x is not clamped here, so a value above 1 carries the channels past b.
    return Color_s(a.FloatR() + (b.FloatR() - a.FloatR()) * x, a.FloatG() + (b.FloatG() - a.FloatG()) * x,
                   a.FloatB() + (b.FloatB() - a.FloatB()) * x, a.FloatA() + (b.FloatA() - a.FloatA()) * x);
}

}  // namespace

void GuiBlinkInstance::internal_update(const GuiBlinkData& data)
{
    GuiNodeInstance& node = *_parent;
    if (node._isHidden) {
        wasDisplayed = false;
        return;
    }
    const int64_t now = gui_wall_clock::now();
    if (!wasDisplayed) {
        wasDisplayed = true;
        // Armed at the start, so the first rise counts although no dip came before it.
        newBlink = true;
        blinkCount = 0;
        // With globalTimer the start time keeps its value, 0 by default, so such nodes of equal
        // speed blink in step.
        if (!data.globalTimer) startTime = now;
    }
    // Waiting for newBlink lets the last blink finish its bright half: with a limit of 3 the count
    // reaches 3 as the third blink rises, and the node hides only once the wave has dipped again.
    const bool limitReached = data.maxBlinkCount != 0 && blinkCount >= data.maxBlinkCount && newBlink;
    const bool forever = data.isGo && game::state && game::state->goBlinkForever;
    if (limitReached && !forever) {
        node._isHidden = true;
        return;
    }
    const float phase = gui_wall_clock::phase_seconds(now - startTime);
    thread_local gui_wall_clock::KeptSine sine;
    // The bias bends the 0 to 1 wave before it meets the 0.5 threshold: with a bias of 2, a raw
    // 0.7 becomes 0.49 and already counts as dark, so the bright part gets shorter.
    const float v = math::pow(sine(phase * 6.2831855f * data.speed) * 0.5f + 0.5f, data.bias);
    if (data.isGo && game::state && game::state->goMovement != Vec2()) node._posOffset = game::state->goMovement * (v * 100.0f);
    if (v > 0.5f && newBlink) {
        // In an endless "go" blink, rises past the limit are still counted but play no feedback.
        ++blinkCount;
        // A reference to a data asset the cache does not hold plays nothing (resolving it would raise).
        if (!limitReached && !data.feedback.IsNull() && asset_cache::contains_asset(data.feedback.AssetId())) {
            AssetRef_s<FeedbackData> feedback = data.feedback;
            feedback_data::play_globally(feedback, 1.0f);
        }
        newBlink = false;
    }
    if (v < 0.5f) newBlink = true;
    if (data.smooth == 0.0f) {
        node._isHidden = v < 0.5f;
        node._overrideColor = false;
        return;
    }
    // The wave is bent around its middle. A smooth of 1 gives back v; smaller values push towards
    // full dark or bright: v of 0.75 gives u of 0.5, and a smooth of 0.5 turns that into about
    // 0.85. The sign is kept apart because a negative base with a fractional exponent has no real
    // power.
    const float u = 2.0f * v - 1.0f;
    const float sign = u > 0.0f ? 1.0f : (u < 0.0f ? -1.0f : 0.0f);
    const float m = sign * math::pow(std::fabs(u), data.smooth) * 0.5f + 0.5f;
    node._isHidden = false;
    node._overrideColor = true;
    node._color = gui_sources::data_color(node) * m;
    if (data.affectTextFx)
        if (GuiTextInstance* text = gui_sources::as_text(&node)) text->_fxColor = text->_fxColor * m;
}

void GuiBlinkIfValueInstance::internal_update(const GuiBlinkIfValueData& data)
{
    if (is_true(data.value) == data.valueIs) {
        // Bound only once. While the value does not match, the embedded blink is not updated, so
        // it keeps its count and start time and resumes from them at the next match.
        if (!instance.data_record()) instance.bind(data.blinkData, _parent);
        instance._parent = _parent;
        instance.update();
        return;
    }
    // Undoes what the blink may have left behind; this also shows a node that an earlier component
    // hid.
    _parent->_isHidden = false;
    _parent->_color = gui_sources::data_color(*_parent);
}

void GuiBlinkIfSelectedInstance::internal_update(const GuiBlinkIfSelectedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    const bool selected = data.useScrollMenuSelectedItem
                              ? gui_context::menuEntryId == gui_context::scrollMenuSelectedEntry
                              : screen->get_selected_menu_entry_id(0) == gui_context::menuEntryId;
    GuiNodeInstance& node = *_parent;
    if (selected) {
        // The time stands still while unselected and is not reset, so a reselected entry resumes
        // its pulse where it stopped.
        accumlator += 0.016666668f;
        node._overrideColor = true;
        node._color = gui_sources::data_color(node) * pulse(accumlator, data.blinSpeed, data.blinkDepth);
    } else {
        node._overrideColor = false;
        node._color = gui_sources::data_color(node);
    }
}

void GuiHighlightIfLeaderboardIdMatchInstance::internal_update(const GuiHighlightIfLeaderboardIdMatchData& data)
{
    GuiNodeInstance& node = *_parent;
    if (data.leaderboardIndex != gui_context::leaderboardCtx.currentLeaderboardIndex) {
        node._overrideColor = false;
        return;
    }
    accumlator += 0.016666668f;
    const float m = pulse(accumlator, data.blinSpeed, data.blinkDepth);
    node._overrideColor = true;
    // m stays between 1 - blinkDepth and 1, so with a depth of 0.4 the colour moves between 40%
    // highlightColor1 with 60% highlightColor2 and pure highlightColor2.
    node._color = data.highlightColor1 * (1.0f - m) + data.highlightColor2 * m;
}

GuiHighlightIfSelectedData::SelectionStyle_s GuiHighlightIfSelectedInstance::mix(
    const GuiHighlightIfSelectedData::SelectionStyle_s& a, const GuiHighlightIfSelectedData::SelectionStyle_s& b, float x)
{
    GuiHighlightIfSelectedData::SelectionStyle_s style;
    // The leading :: is needed because the member mix hides the colour function of the same name.
    style.color = ::mix(a.color, b.color, x);
    style.fxColor = ::mix(a.fxColor, b.fxColor, x);
    style.scale = a.scale + (b.scale - a.scale) * x;
    style.blink = a.blink + (b.blink - a.blink) * x;
    style.font = x < 0.5f ? a.font : b.font;
    return style;
}

// The returned reference is to the member, so a later call with another x changes what it shows.
// Comparing x by its bits lets even a NaN find the kept mix.
const GuiHighlightIfSelectedData::SelectionStyle_s& GuiHighlightIfSelectedInstance::mixed_style(
    const GuiHighlightIfSelectedData& data, float x)
{
    // Records never change once read, so the record and x decide the mix.
    if (mixedFor != &data || std::bit_cast<uint32_t>(mixedAt) != std::bit_cast<uint32_t>(x)) {
        mixedStyle = mix(data.unselected, data.selected, x);
        mixedFor = &data;
        mixedAt = x;
    }
    return mixedStyle;
}

void GuiHighlightIfSelectedInstance::internal_update(const GuiHighlightIfSelectedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    if (!entries || entries->is_null() || entries->Count() == 0) return;
    const int32_t player = screen->NavigationIsSimultaneous() ? gui_context::playerId : 0;
    // A negative id in the record means the context's entry. The clamp keeps the later list access
    // in range: id 7 in a list of 5 reads entry 4.
    const int32_t idx =
        std::clamp(data.menuEntryId >= 0 ? data.menuEntryId : gui_context::menuEntryId, 0, entries->Count() - 1);
    GuiNodeInstance& node = *_parent;
    node._overrideColor = true;
    const bool selected = gui_context::selectedMenuEntryIdOverride >= 0
                              ? gui_context::menuEntryId == gui_context::selectedMenuEntryIdOverride
                              : screen->get_selected_menu_entry_id(player) == idx;
    float f = 0.0f;
    if (selected) {
        // The slide runs between 0 and offsetDuration and turns back from wherever it is; 0.5 s
        // takes 30 updates each way. With no duration, f simply jumps between 0 and 1 and the
        // offset is left alone.
        offsetAccum = std::min(offsetAccum + 0.016666668f, data.offsetDuration);
        f = 1.0f;
    } else {
        offsetAccum = std::max(offsetAccum - 0.016666668f, 0.0f);
    }
    if (data.offsetDuration != 0.0f) {
        f = easings::interpolate(offsetAccum / data.offsetDuration, data.offsetTweenType);
        node._posOffset = data.xOffset * f;
    }
    // The validated style needs a finished slide as well as a screen that is transitioning out.
    const auto& style =
        f >= 1.0f && screen->TransitionOutTimer() > 0 ? data.validated : mixed_style(data, f);
    const float l = gui_wall_clock::blink_factor(style.blink);
    node._color = scaled(style.color, l);
    if (GuiTextInstance* text = gui_sources::as_text(&node)) {
        const auto& entry = (*entries)[idx];
        if (entry) text->_text = entry->text;
        text->_fxColor = scaled(style.fxColor, l);
        text->_fontOverride = style.font;
    }
    // The scale goes to the root of the node's tree, so the whole item grows and not just this
    // node.
    node.find_root()->_scale = Vec2(style.scale, style.scale);
}

void GuiHighlightOnValidationInstance::internal_update(const GuiHighlightOnValidationData& data)
{
    const GuiScreen* top = guiProgramLinks.topScreen();
    if (!top || top->TransitionOutTimer() <= 0 || top->TransitionOutAction() != data.action) return;
    GuiNodeInstance& node = *_parent;
    node._scale = Vec2(data.scale, data.scale);
    node._overrideColor = true;
    node._color = data.color * gui_wall_clock::blink_factor(data.blink);
}

void GuiHighlightOnValueChangeInstance::internal_update(const GuiHighlightOnValueChangeData& data)
{
    bool changed = false;
    const int32_t key = get_value_for_change_check(data.value);
    // The minimum integer marks a value without an integer key, which is compared by cursor and
    // text instead. As the previous key also starts there, the first real key counts as a change.
    if (key != std::numeric_limits<int32_t>::min()) {
        changed = data.increaseOnly ? key > previousValueForChangeCheck : key != previousValueForChangeCheck;
        // With increaseOnly the kept key is a high-water mark: after 10, a drop to 6 and a rise to
        // 8 do not flash, but 11 does.
        if (changed) previousValueForChangeCheck = key;
    } else {
        // The text matters only without increaseOnly, which looks at the cursor alone.
        const float x = get_cursor(data.value);
        const String s = get_text(data.value);
        // NaN differs from everything, itself included.
        changed = data.increaseOnly ? x > lastValueF : !(x == lastValueF) || s != lastValueS;
        if (changed) {
            lastValueF = x;
            lastValueS = s;
        }
    }
    if (changed) timer = data.fadeTimer;
    // A flash of no length has no fraction: no flash, no NaN colour.
    float t = data.fadeTimer != 0 ? static_cast<float>(timer) / static_cast<float>(data.fadeTimer) : 0.0f;
    GuiNodeInstance& node = *_parent;
    if (timer > 0) {
        const Color_s base = node._overrideColor ? node._color : gui_sources::data_color(node);
        node._color = data.additive ? base + data.color * t : base * (1.0f - t) + data.color * t;
        node._overrideColor = true;
        --timer;
    }
    if (data.textFxUnmask)
        if (GuiTextInstance* text = gui_sources::as_text(&node)) {
            // The effect colour is zero on the update that starts the flash, then follows the
            // fade, and is zero again at rest.
            if (t == 1.0f) t = 0.0f;
            text->_fxColor = Color_s::white * t;
        }
}
