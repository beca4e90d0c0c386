// The star and extra-life counters of the player panels.
#include "core/easings.h"
#include "gameplay/game.h"
#include "gui/gui_child_list.h"
#include "gui/gui_context.h"
#include "gui/gui_list_component_instances.h"
#include "gui/gui_text_instance.h"
#include "gui/gui_value_sources.h"
#include "gui/saturating_int.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// A player's result in the stage summary wins over the running game's state. The player array is
// read only without such a result, and a missing array or an id outside it counts as 0 stars.
int32_t star_count(int32_t playerId)
{
    if (const StageSummaryPayload::PlayerResult* result = gui_sources::player_result(playerId))
        return saturating_int(result->stars);
    const Array<PlayerState_s> players = game::PlayerStateArray();
    if (players.is_null() || playerId < 0 || playerId >= players.Length()) return 0;
    return players[playerId].starCount;
}

// A step toward the target of one star per `duration` updates; no duration shows the change at once.
float step_toward(float value, float target, int32_t duration)
{
    // Zero and negative durations leave here, ahead of the divisions below.
    if (duration <= 0) return target;
    // The clamp stops a step at the target: with a duration of 4, 2.9 moves to 3 and not to 3.15.
    return value < target ? std::min(value + 1.0f / static_cast<float>(duration), target)
                          : std::max(value - 1.0f / static_cast<float>(duration), target);
}

void set_text_of(GuiNodeInstance& child, std::string_view name, const String& text)
{
    if (auto* node = dynamic_cast<GuiTextInstance*>(child.find_node_in_children(name))) node->_text = text;
}

}  // namespace

// tweenedValue is the animated star count that drives both the hiding here and the drawing. Above
// data.max the row collapses to one star whose text carries the number.
void GuiMovestarsInstance::internal_update(const GuiMovestarsData& data)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const int32_t count = star_count(gui_context::playerId);
    float target = static_cast<float>(count);
    if (count > data.max) {
        if (static_cast<int32_t>(tweenedValue) != count) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d\xC3\x97", count);
            // Written only when it reads otherwise, so a held count allocates nothing.
            if (_text.view_or_empty() != digits) _text = String(digits);
        }
        target = 1.0f;
        // The collapsed row leaves 1 behind, so with a max of 5 a drop from 12 to 5 counts up from
        // 1 instead of down from 12.
        tweenedValue = 1.0f;
    } else {
        _text = String();
    }
    if (tweenedValue < target) tweenedValue = step_toward(tweenedValue, target, data.gainDuration);
    // At most one of the two steps acts in an update, since a gain never passes the target.
    if (tweenedValue > target) tweenedValue = step_toward(tweenedValue, target, data.spendDuration);
    // Without a layout the count has still moved on; only the children stay as they were.
    if (!layout) return;
    // Rounded up, because a star partly gained needs its child already: 2.25 asks for 3.
    const int32_t shown = static_cast<int32_t>(std::ceil(tweenedValue));
    // The list only grows here. Surplus children are hidden below, so at 2.25 children 0 to 2 show
    // and child 3 does not.
    if (shown > gui_child_list::count(instanceArray)) gui_child_list::resize(instanceArray, shown);
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        gui_child_list::refresh(instanceArray[i], layout);
        GuiNodeInstance* star = instanceArray[i].get();
        if (!star) continue;
        star->_isHidden = tweenedValue <= static_cast<float>(i);
        set_text_of(*star, "TEXT_NUMBER", _text);
    }
}

void GuiMovestarsInstance::internal_draw(const GuiMovestarsData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (!data || instanceArray.is_null()) return;
    const Vec2 s = context.scale;
    const uint8_t alpha = context.color.a;
    for (int32_t i = 0; static_cast<float>(i) < tweenedValue && i < instanceArray.Length(); ++i) {
        DrawingContext_s star = context;
        // The star being gained grows in from larger and transparent.
        if (static_cast<float>(i) > tweenedValue - 1.0f) {
            // At 2.25 the star at index 2 gets 0.75; were the easing linear, it would be drawn at
            // 1.75 times the scale with a quarter of the alpha.
            const float f = easings::interpolate(static_cast<float>(i + 1) - tweenedValue, data->easing);
            star.scale = s * (1.0f + f);
            const float faded = static_cast<float>(alpha) / 255.0f * (1.0f - f) * 255.0f;
            // Clamped before the cast, as converting a float outside the byte's range is undefined
            // and an easing may overshoot.
            star.color.a = static_cast<uint8_t>(std::clamp(faded, 0.0f, 255.0f));
        }
        gui_child_list::draw(instanceArray[i].get(), star);
        // The spacing uses the row's own scale, so a star growing in does not push its neighbours.
        context.position += Vec2(s.x * data->offset.x, s.y * data->offset.y);
    }
}

void GuiExtraLifeBarsInstance::internal_update(const GuiExtraLifeBarsData& /*data*/)
{
    const std::shared_ptr<GuiNodeData> layout = gui_child_list::resolve(_data->guiNodeRef, _parent);
    const float maxLife = get_cursor(GuiValueEnum::characterMaxLife);
    const float life = get_cursor(GuiValueEnum::characterLifeAbsolute);
    // The first hundred points belong to the main bar.
    const float extra = std::trunc(life - 0.01f);
    // An exactly full bar does not open the next one: a life of 2.0 gives 1 extra bar, 2.5 gives
    // 2. NaN is caught first because clamp would let it through to the cast.
    const int32_t n = std::isnan(extra) ? 0 : static_cast<int32_t>(std::clamp(extra, 0.0f, 4.0f));
    if (!layout) return;
    if (n > gui_child_list::count(instanceArray)) gui_child_list::resize(instanceArray, n);
    for (int32_t i = 0; i < gui_child_list::count(instanceArray); ++i) {
        // The bar fields are shared context that hud_cursor reads, so they must be set before this
        // child is refreshed. A life of 2.5 gives bar 0 a full 1 and bar 1 a 0.5.
        gui_context::barAmount = std::min(life - 1.0f - static_cast<float>(i), 1.0f);
        gui_context::barMax = std::min(maxLife - 1.0f - static_cast<float>(i), 1.0f);
        gui_context::barType = i % 2 + 1;
        gui_child_list::refresh(instanceArray[i], layout);
        if (instanceArray[i]) instanceArray[i]->_isHidden = i >= n;
    }
}

void GuiExtraLifeBarsInstance::internal_draw(const GuiExtraLifeBarsData* data, const DrawingContext_s& given)
{
    DrawingContext_s context = given;
    if (!data || instanceArray.is_null()) return;
    const Vec2 s = context.scale;
    const int32_t colours = data->colorArray.is_null() ? 0 : data->colorArray.Length();
    for (int32_t i = 0; i < instanceArray.Length(); ++i) {
        // Moved before drawing, so even the first bar stands one offset away from the given
        // position.
        context.position += Vec2(s.x * data->offset.x, s.y * data->offset.y);
        DrawingContext_s bar = context;
        // The colours repeat when there are more bars than colours, and the check keeps an empty
        // array from a remainder by 0.
        if (colours > 0) bar.color = data->colorArray[i % colours];
        gui_child_list::draw(instanceArray[i].get(), bar);
    }
}
