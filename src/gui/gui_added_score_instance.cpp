/*
 * Turns the HUD's score events into short animated messages on a text node. Each update collects
 * the frame's events into messageQueue, starts the next message when the current one has run far
 * enough, and then sets the node's text and colour before animate shapes them. displayTime ties
 * the steps together: it counts down from the message's full length, and animate derives the phase
 * from it alone. Colour and text are written afresh on each shown frame, because animate scales
 * what it finds.
 */
#include "gui/gui_added_score_instance.h"

#include "core/utils_math.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_text_instance.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "render/game_drawer.h"
#include "schema/game_mode.h"
#include "schema/meta_game_global_state.h"

#include <algorithm>
#include <string>

namespace {

using Reason = GuiAddedScoreInstance::ReasonEnum;

// Chooses between the life and the star wording and colours; a missing state or game mode counts
// as stars.
bool lives_for_points()
{
    const auto& state = online::GlobalState();
    return state && state->gameMode && state->gameMode->ScoreForExtraContinue() > 0;
}

// The cached text of `amount`, built by `build` on a miss; the cache is
// emptied first when it is full.
template <class Build>
const String& cached(Dictionary<int32_t, String>& cache, int32_t amount, Build build)
{
    if (!cache.ContainsKey(amount)) {
        // Clearing happens only on a miss, before the new entry goes in: with 256 texts stored, a
        // new amount leaves just its own.
        if (cache.Count() >= GuiAddedScoreInstance::maxCachedTexts) cache.Clear();
        cache.Add(amount, build());
    }
    return cache[amount];
}

uint8_t channel(float fraction)
{
    return Color_s(0.0f, 0.0f, 0.0f, fraction).a;
}

}  // namespace

float GuiAddedScoreInstance::Message_s::get_extra_time(const GuiAddedScoreData& data) const
{
    // With extraTimeForText at 0.5, a combo gets 1.5 extra seconds, a life message 0.5 and a
    // pickup none.
    switch (reason) {
    case Reason::combo: return data.extraTimeForText + 1.0f;
    case Reason::newLife:
    case Reason::newLifeIn: return data.extraTimeForText;
    default: return 0.0f;
    }
}

void GuiAddedScoreInstance::collect(const GuiAddedScoreData& /*data*/, uint32_t player)
{
    // The view is used unchecked; internal_update returns before this call when there is none.
    const GameDrawer& view = *gui_sources::view();
    for (int32_t i = 0; i < view._guiEventList.Count(); ++i) {
        const GameDrawer::UiEvent_s& event = view._guiEventList.Array()[i];
        const bool pickup = event.eventType == UiEventTypeEnum::pickupScore;
        if (event.self != player || !(pickup || event.eventType == UiEventTypeEnum::comboScore)) continue;
        int32_t level = -1;
        if (!pickup) {
            const Array<ComboBonus_s>* tiers = gui_sources::combo_tiers();
            // The damage loses its fraction before the tier look-up, so 149.9 is ranked as 149.
            const float damage = static_cast<float>(
                static_cast<int64_t>(get_cursor(GuiValueEnum::lastComboTotalDamages)));
            level = tiers ? gui_sources::combo_tier_index(*tiers, damage) : 0;
        }
        // One event can queue two messages, points first. A continueIndic of 0 announces the win,
        // a positive one is the amount still missing, and a negative one adds nothing.
        if (event.amount > 0) messageQueue.push_back({event.amount, pickup ? Reason::pickup : Reason::combo, level});
        if (event.continueIndic == 0) messageQueue.push_back({0, Reason::newLife, -1});
        if (event.continueIndic > 0) messageQueue.push_back({event.continueIndic, Reason::newLifeIn, -1});
    }
}

const String& GuiAddedScoreInstance::text_of(const Message_s& message, bool livesForPoints)
{
    static const String newLife("NEW_LIFE"), newStar("NEW_STAR"), newLifeIn("NEW_LIFE_IN"), newStarIn("NEW_STAR_IN");
    // Gives the returned reference something to point to after the call; the next life or star
    // text on this thread overwrites it.
    static thread_local String looked;
    switch (message.reason) {
    case Reason::newLife:
        looked = main_::get_string(livesForPoints ? newLife : newStar);
        return looked;
    case Reason::newLifeIn:
        return cached(newLifeInByAmount, message.amount, [&] {
            return main_::get_string(livesForPoints ? newLifeIn : newStarIn, message.amount);
        });
    default:
        return cached(plusByAmount, message.amount, [&] { return String("+" + std::to_string(message.amount)); });
    }
}

void GuiAddedScoreInstance::internal_update(const GuiAddedScoreData& data)
{
    GuiNodeInstance& node = *_parent;
    // Hidden first, so each early return below leaves the node hidden.
    node._isHidden = true;
    GameDrawer* view = gui_sources::view();
    const auto player = game::get_character_by_player_id(gui_context::playerId);
    if (!view || !player) return;
    collect(data, player->uid);
    const int32_t waiting = static_cast<int32_t>(messageQueue.size());
    // With cutoffTime 0.5 and displayDuration 2, one waiting message takes over once 1 second is
    // left, two once 1.5 are left. The longer the queue, the sooner each message gives way.
    if (waiting > 0 && displayTime <= (1.0f - math::pow(data.cutoffTime, static_cast<float>(waiting))) * data.displayDuration) {
        _msg = messageQueue.front();
        messageQueue.erase(messageQueue.begin());
        displayTime = data.displayDuration + _msg.get_extra_time(data);
    }
    if (displayTime <= 0.0f) return;
    node._isHidden = false;
    displayTime -= view->hudDt;
    GuiTextInstance* text = gui_sources::as_text(&node);
    if (!text) return;

    const Array<ComboBonus_s>* tiers = gui_sources::combo_tiers();
    // The level was found when the message was queued, so it is checked against the tiers in force
    // now.
    const bool tiered = _msg.comboLevel >= 0 && tiers && _msg.comboLevel < tiers->Length();
    // The base colour is restored on each frame; otherwise the fade's multiplication would
    // compound from frame to frame.
    node._color = tiered ? (*tiers)[_msg.comboLevel].color : gui_sources::data_color(node);
    node._overrideColor = true;
    text->_fxColor = Color_s::white;
    const bool livesForPoints = lives_for_points();
    text->_text = text_of(_msg, livesForPoints);
    if (_msg.reason == Reason::newLife) node._color = livesForPoints ? data.newLifeColor : data.newStarColor;
    animate(data);
}

void GuiAddedScoreInstance::animate(const GuiAddedScoreData& data)
{
    GuiNodeInstance& node = *_parent;
    // The cast relies on internal_update having already found this node to be a text node.
    auto& text = static_cast<GuiTextInstance&>(node);
    const float d = data.displayDuration;
    const float total = d + _msg.get_extra_time(data);
    const float s = data.scaleDuration;
    const float t = displayTime;
    // Time runs down from `total`. With d = 2, s = 0.25 and 0.5 extra seconds, the intro lasts
    // until t = 2.25 and the fade starts at 1.75; the hold between them is exactly the extra time.
    if (t > total - s) {
        const float u = (total - t) / s;
        const float grow = 1.0f + math::pow(1.0f - u, 4.0f) * data.extraScale;
        node._scale = Vec2(grow, grow);
        if (_msg.reason == Reason::combo) {
            Vec2 placed;
            // Sums the layout placement up through the parents. It reads the data's positions and
            // not _posOffset, which is written below, so the fly-in does not feed on its own
            // result.
            for (const GuiNodeInstance* n = &node; n; n = n->_parent)
                placed += n->_data->position * n->_data->scale - n->_data->anchor * n->LocalSize();
            const Vec2 v = Vec2(700.0f, 500.0f) - placed;
            // The differing powers bend the path: halfway through the intro 1/32 of the x distance
            // is left, but 1/16 of the y distance.
            node._posOffset = Vec2(math::pow(1.0f - u, 5.0f) * v.x, math::pow(1.0f - u, 4.0f) * v.y);
            node._color = node._color * math::pow(u, 0.125f);
            node._color.a = channel(math::pow(u, 0.5f));
            text._fxColor.a = channel(u * u);
        } else {
            text._fxColor = Color_s::white;
        }
    } else if (t <= d - s) {
        // A message without a fade part (no time beyond its intro) is faded out at once.
        const float f = d - s > 0.0f ? math::pow((d - s - t) / (d - s), data.acceleration) : 1.0f;
        // Only point messages drift while fading; life and star messages get no movement here.
        if (_msg.reason == Reason::pickup || _msg.reason == Reason::combo) node._posOffset = data.offset * f;
        node._color = node._color * (1.0f - f);
        const float alpha = node._color.FloatA();
        // The text effect fades well ahead of the letters, as its alpha cubes an already cubed
        // value: 0.5 becomes about 0.125 for the node and 0.002 for the effect.
        node._color.a = channel(alpha * alpha * alpha);
        const float faded = node._color.FloatA();
        text._fxColor.a = channel(faded * faded * faded);
    }
}
