/*
 * Turns a condition into the _isHidden flag of the node that owns the component, once per update.
 * Conditions draw on GUI values read through is_true and get_cursor, on game and online state, and
 * on gui_context, whose player, slot and menu entry must already stand for the node being updated.
 * The helpers at the top reduce a list of values or names to one answer for the kinds that take
 * lists. Apart from the event kind's timer, nothing here is carried from one update to the next.
 */
#include "gui/gui_visibility_component_instances.h"

#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_container_instance.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "render/com_to_drawing.h"
#include "render/game_drawer.h"
#include "schema/meta_game_global_state.h"

#include <algorithm>

namespace {

// Hidden as soon as one value's truth (negated for the false twin) equals
// `anyOf`; otherwise hidden exactly when `anyOf` is false.
template <class TData>
bool hidden_by_truths(const TData& data, bool negate)
{
    if (!data.value.is_null())
        for (GuiValueEnum value : data.value)
            if ((GuiComponentInstance::is_true(value) != negate) == data.anyOf) return data.anyOf;
    // An empty or null list ends here too: the node shows with anyOf true and hides with anyOf
    // false.
    return !data.anyOf;
}

// Returns false for an unknown operator and leaves result alone, so the caller can skip that
// condition. Equality is exact, and a NaN operand satisfies notEquals alone.
bool compare(float x, GuiHideIfValueData::ConditionEnum condition, float value2, bool& result)
{
    using C = GuiHideIfValueData::ConditionEnum;
    switch (condition) {
    case C::equals: result = x == value2; return true;
    case C::over: result = x > value2; return true;
    case C::under: result = x < value2; return true;
    case C::overOrEquals: result = x >= value2; return true;
    case C::underOrEquals: result = x <= value2; return true;
    case C::notEquals: result = x != value2; return true;
    default: return false;
    }
}

bool named_in(const GuiNodeInstance& node, const Array<String>& names)
{
    // A node without data or a name matches nothing, not even an empty string in the list.
    if (!node._data || node._data->name.is_null()) return false;
    for (const String& name : names)
        if (!name.is_null() && name.view_or_empty() == node._data->name.view_or_empty()) return true;
    return false;
}

// Depth first over the static children of containers.
bool some_named_child_visible(const GuiNodeInstance& node, const Array<String>& names)
{
    // Only children are tested, so the node the search starts from never counts, and a node that
    // is not a container ends its branch.
    const auto* container = dynamic_cast<const GuiContainerInstance*>(&node);
    if (!container || container->childArray.is_null()) return false;
    for (const auto& child : container->childArray) {
        if (!child) continue;
        // A hidden match does not end the search, since another node may carry a listed name. Just
        // the child's own flag is read: inside a hidden container, a named child with a clear flag
        // still counts as visible.
        if (named_in(*child, names) && !child->_isHidden) return true;
        if (some_named_child_visible(*child, names)) return true;
    }
    return false;
}

}  // namespace

void GuiHideIfInstance::internal_update(const GuiHideIfData& data)
{
    using C = GuiHideIfData::ConditionEnum;
    bool hidden = false;
    switch (data.condition) {
    case C::always: hidden = true; break;
    case C::never: hidden = false; break;
    case C::demoMode: hidden = gui_sources::demo_mode(); break;
    case C::noDemoMode: hidden = !gui_sources::demo_mode(); break;
    case C::noGoRight: hidden = !game::ShouldDisplayGoRight(); break;
    case C::noWeapon: {
        String name;
        Fix maxLife;
        // The call needs both out parameters, but the returned weapon life alone decides: zero or
        // less hides the node.
        hidden = com_to_drawing::get_weapon_display(gui_context::playerId, name, maxLife) <= Fix(0);
        break;
    }
    case C::noTrainWarningNear: hidden = !game::ShouldDisplayWarningNear(); break;
    case C::noTrainWarningFar: hidden = !game::ShouldDisplayWarningFar(); break;
    case C::noTrainWarningHigh: hidden = !game::ShouldDisplayWarningHigh(); break;
    default: hidden = false; break;
    }
    _parent->_isHidden = hidden;
}

void GuiHideIfTrueInstance::internal_update(const GuiHideIftrueData& data)
{
    // With anyOf true, the values false, true hide the node at the second one; with anyOf false,
    // the first one already shows it.
    _parent->_isHidden = hidden_by_truths(data, false);
}

void GuiHideIfFalseInstance::internal_update(const GuiHideIfFalseData& data)
{
    // With anyOf false the node hides only when all the values are false; a single true one shows
    // it.
    _parent->_isHidden = hidden_by_truths(data, true);
}

void GuiHideIfValueInstance::internal_update(const GuiHideIfValueData& data)
{
    // Starts true, so a list with no usable condition hides the node. Null entries and unknown
    // operators neither help nor block: a value of 3 tested as over 2 and under 5 hides, a value
    // of 5 does not.
    bool all = true;
    if (!data.conditionArray.is_null())
        for (const auto& condition : data.conditionArray) {
            if (!condition) continue;
            bool result = false;
            if (compare(get_cursor(condition->value1), condition->condition, condition->value2, result))
                all = all && result;
        }
    _parent->_isHidden = _parent->_isHidden || all;
}

void GuiHideIfVisibleInstance::internal_update(const GuiHideIfVisibleData& data)
{
    if (_parent->_isHidden) return;
    const bool anyName = !data.nodeNameArray.is_null() && data.nodeNameArray.Length() > 0;
    // The search starts at the root, so a name is found anywhere in the tree and not just beside
    // the parent.
    _parent->_isHidden = anyName && some_named_child_visible(*_parent->find_root(), data.nodeNameArray);
}

void GuiHideIfNotSelectedInstance::internal_update(const GuiHideIfNotSelectedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    const auto slot = online::get_player_slot(data.playerNum);
    // A player without a slot or controller has no selection to compare, so the node hides before
    // the screen is asked.
    if (!slot || slot->ControllerId() == online::noController) {
        _parent->_isHidden = true;
        return;
    }
    _parent->_isHidden = screen->get_selected_menu_entry_id(data.playerNum) != gui_context::menuEntryId;
}

void GuiHideIfNotValidatedInstance::internal_update(const GuiHideIfNotValidatedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    bool found = false;
    const int32_t count = online::get_player_count(false);
    // A playerNum of -1 accepts whichever player validated this entry; otherwise just that index
    // can match, and one outside the player count leaves the node hidden.
    for (int32_t i = 0; i < count && !found; ++i)
        found = (data.playerNum == -1 || data.playerNum == i) && online::get_player_slot(i, false) &&
                screen->get_selected_menu_entry_id(i) == gui_context::menuEntryId &&
                screen->is_current_menu_entry_validated(i);
    _parent->_isHidden = !found;
}

void GuiHideIfNotCharacterValidatedInstance::internal_update(const GuiHideIfNotCharacterValidatedData& /*data*/)
{
    // Set before the checks below, so a missing menu screen or global state hides the node instead
    // of leaving its flag alone.
    _parent->_isHidden = true;
    if (!gui_sources::menu_screen()) return;
    const auto& state = online::GlobalState();
    if (!state || state->playerArray.is_null()) return;
    for (const PlayerState_s& player : state->playerArray)
        if (player.PlayableIndex() == gui_context::menuEntryId) _parent->_isHidden = false;
}

void GuiHideIfUnassignedInstance::internal_update(const GuiHideIfUnassignedData& /*data*/)
{
    const auto& slot = gui_context::currentPlayerSlot;
    if (!slot) return;
    // Both tests must hold: a slot of another type shows the node even without a controller.
    _parent->_isHidden = slot->SlotType() == online::PlayerSlotTypeEnum::localToMaster && slot->ControllerId() == online::noController;
}

void GuiShowOnEventInstance::internal_update(const GuiShowOnEventData& data)
{
    GameDrawer* view = gui_sources::view();
    GameDrawer::UiEvent_s event;
    if (view && GameDrawer::event_exists(data.eventType, event)) {
        const float value = get_cursor(data.displayTimeAddedValue);
        float f = 0.0f;
        if (data.addedValueAtMaxAdddedTime == 0)
            f = value > 0.0f ? 1.0f : 0.0f;  // no ratio to take: all or nothing, never NaN
        else
            f = std::clamp(value / static_cast<float>(data.addedValueAtMaxAdddedTime), 0.0f, 1.0f);
        // clamp passes NaN through, and NaN is the one value that differs from itself.
        if (f != f) f = 0.0f;
        // For example, displayTime 120, displayTimeAddedMax 60 and f 0.5 give (120 + 30) / 60 =
        // 2.5 seconds.
        timer = (static_cast<float>(data.displayTime) + f * static_cast<float>(data.displayTimeAddedMax)) * 0.016666668f;
    }
    // Tested before the timer is lowered, so the update that uses up the remaining time still
    // shows the node.
    if (timer > 0.0f) {
        _parent->_isHidden = false;
        // Without a view the HUD does not run: the timer waits.
        if (view) timer -= view->hudDt;
    } else {
        _parent->_isHidden = true;
    }
}
