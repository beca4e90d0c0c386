/*
 * Feeds live game values into GUI nodes: a smoothed cursor, sprite fills, a falling chunk of lost
 * life, and node or cut-scene times. Most components read their sources through get_cursor and
 * write straight to the parent node during the update; the cut-scene frame setter does so while
 * drawing. The tween component instead publishes its value in gui_context::tweenedCursor, a slot
 * shared by its instances. Delays and falls are counted in updates, not seconds, and stand still
 * while the game is paused.
 */
#include "gui/gui_bar_component_instances.h"

#include "core/utils_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_cutscene_instance.h"
#include "gui/gui_cutscene_tracks.h"
#include "gui/gui_sprite_instance.h"
#include "gui/saturating_int.h"
#include "render/game_drawer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

using Wait = GuiSetTweenCursorData::waitEventEnum;

// Whether the event starts the wait, and the amount it moves the cursor by.
bool starts_wait(const GameDrawer::UiEvent_s& event, Wait on, uint32_t player, float& shift)
{
    // `shift` is written only for enemyHit and bossHit; the other cases leave the caller's value
    // alone. enemyHit also requires the player as the event's other side, while bossHit accepts a
    // hit from anyone.
    const Character* shown = gui_context::character;
    const bool hit = event.eventType == UiEventTypeEnum::gotHit;
    switch (on) {
    case Wait::enemyHit:
        if (event.other != player || !shown || shown->uid != event.self || !hit) return false;
        shift = -static_cast<float>(event.amount);
        return true;
    case Wait::playerHit:
        return event.self == player && hit;
    case Wait::bossHit:
        if (!shown || shown->uid != event.self || !hit) return false;
        shift = -static_cast<float>(event.amount);
        return true;
    case Wait::playerPickup:
        return event.self == player && event.eventType == UiEventTypeEnum::pickupLife;
    case Wait::newStage:
        return event.eventType == UiEventTypeEnum::newStage;
    default:
        return false;
    }
}

// The node as a cut-scene node, when it is exactly one.
GuiCutsceneInstance* exact_cutscene(GuiNodeInstance* node)
{
    // By the type information's address: no name comparison when it is not one.
    return node && &typeid(*node) == &typeid(GuiCutsceneInstance) ? static_cast<GuiCutsceneInstance*>(node) : nullptr;
}

}  // namespace

void GuiSetTweenCursorInstance::internal_update(const GuiSetTweenCursorData& data)
{
    const auto player = game::get_character_by_player_id(gui_context::playerId);
    GameDrawer* view = gui_sources::view();
    float shift = 0.0f;
    if (view && player && data.delayOn != Wait::none)
        for (int32_t i = 0; i < view->_guiEventList.Count(); ++i)
            if (starts_wait(view->_guiEventList.Array()[i], data.delayOn, player->uid, shift)) timer = data.preTweenDelay;
    float& published = gui_context::tweenedCursor;
    // Another character's bar starts at its own value instead of sliding over from the previous
    // one's. The shift is in hundredths: an amount of 25 moves the start by -0.25.
    if (lastValidator != gui_context::character) {
        lastValidator = gui_context::character;
        lastValue = get_cursor(data.source) + shift / 100.0f;
        published = lastValue;
        return;
    }
    // Tested before the delay, so a pause does not use it up. The held value is still published,
    // since another instance may have written the shared slot.
    if (gui_sources::paused()) {
        published = lastValue;
        return;
    }
    if (timer > 0) {
        --timer;
        published = lastValue;
        return;
    }
    const float v = get_cursor(data.source);
    // With noDownTween a drop shows at once, and only rises are smoothed.
    if (data.noDownTween && lastValue > v) {
        lastValue = v;
    } else if (data.linear) {
        const float d = v - lastValue;
        const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
        // The step is capped by the remaining distance so it cannot overshoot. A tweenFactor of
        // 0.03 moves at most 0.01 per update.
        lastValue += sign * std::min(std::fabs(d), data.tweenFactor / 3.0f);
    } else {
        // Covers a fixed share of the gap: with factor 0.1, a gap of 1 shrinks to 0.9, then 0.81.
        lastValue += (v - lastValue) * data.tweenFactor;
    }
    published = lastValue;
}

void GuiSetBlockFallInstance::internal_update(const GuiSetBlockFallData& data)
{
    const float banked = get_cursor(data.bankedLife);
    const float life = get_cursor(data.life);
    if (!(banked == lastValue)) {
        // The old banked value becomes the chunk's upper edge and the new one its lower edge: a
        // fall from 0.8 to 0.6 draws the strip between them.
        chunkValue = lastValue;
        lastValue = banked;
        if (hasBankedLife) timer = data.fallTime;
    }
    // Must follow the test above, which needs to know whether life was banked at the previous
    // update, before this change.
    hasBankedLife = banked > life;
    GuiNodeInstance& node = *_parent;
    if (timer <= 0) {
        node._isHidden = true;
        return;
    }
    if (!gui_sources::paused()) --timer;
    if (auto* sprite = dynamic_cast<GuiSpriteInstance*>(&node)) {
        sprite->_fillXmin = banked;
        sprite->_fillXmax = chunkValue;
        // Runs from near 0 up to 1: with fallTime 20 the first unpaused update gives 0.05 to the
        // power of `acceleration`. At timer 0 the chunk is drawn once more at its full offset and
        // hidden on the next update.
        const float k = math::pow(1.0f - static_cast<float>(timer) / static_cast<float>(data.fallTime), data.acceleration);
        sprite->_offset = data.offset * k;
    }
    node._isHidden = false;
}

void GuiSetSpriteFillInstance::internal_update(const GuiSetSpriteFillData& data)
{
    if (auto* sprite = dynamic_cast<GuiSpriteInstance*>(_parent)) {
        sprite->_fillXmin = get_cursor(data.valueMin);
        sprite->_fillXmax = get_cursor(data.valueMax);
    }
}

void GuiSetTimerInstance::internal_update(const GuiSetTimerData& data)
{
    _parent->_time = get_cursor(data.value);
}

void GuiPlayToKeyInstance::internal_update(const GuiPlayToKeyData& data)
{
    GuiCutsceneInstance* cutscene = exact_cutscene(_parent);
    if (!cutscene) return;
    // Stops the cut-scene's own clock, so that its time moves only by the steps below.
    cutscene->isPaused = true;
    const int32_t k = saturating_int(get_cursor(data.value));
    if (data.stateKeyArray.is_null() || k < 0 || k >= data.stateKeyArray.Length()) return;
    const float target = static_cast<float>(data.stateKeyArray[k]) * cutsceneFrameDuration;
    // The first valid key is jumped to and later ones are walked to. An index out of range returns
    // earlier and so does not use up the jump.
    if (!inited) {
        inited = true;
        cutscene->accumulatedTime = target;
    }
    float t = cutscene->accumulatedTime;
    // Moves one frame per update and snaps when less than a frame away: from frame 27.5 to key 30
    // it goes 28.5, 29.5, 30.
    if (t <= target - cutsceneFrameDuration)
        t += cutsceneFrameDuration;
    else if (t >= target + cutsceneFrameDuration)
        t -= cutsceneFrameDuration;
    else
        t = target;
    cutscene->accumulatedTime = t;
}

void GuiSetCutsceneFrameInstance::internal_draw(const GuiSetCutsceneFrameData* data, const DrawingContext_s& /*context*/)
{
    GuiCutsceneInstance* cutscene = exact_cutscene(_parent);
    if (!data || !cutscene) return;
    cutscene->isPaused = true;
    // The source value counts frames, fractions included, and is converted to seconds here.
    cutscene->accumulatedTime = get_cursor(data->value) * cutsceneFrameDuration;
}
