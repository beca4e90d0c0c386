/*
 * Picks node colours from menu selection, player slots, combo tiers, controllers and challenge
 * scores. The work is done in the update, where a component reads its source and writes the
 * override flag and colour of its parent node; GuiSetColorInstance alone acts in the draw.
 * Components that depend on a menu screen leave the node untouched when there is none. They share
 * no state with one another, so when two sit on one node the later write stands.
 */
#include "gui/gui_color_component_instances.h"

#include "core/utils_collections.h"
#include "gameplay/game.h"
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/menu_entry.h"
#include "platform/input.h"
#include "platform/online/player_slots.h"
#include "render/com_to_drawing.h"
#include "schema/level_object.h"

#include <algorithm>

void GuiSetColorInstance::internal_draw(const GuiSetColorData* /*data*/, const DrawingContext_s& /*context*/)
{
    if (gui_sources::menu_screen()) _parent->_overrideColor = false;
}

void GuiColorSwitchInstance::internal_update(const GuiColorSwitchData& data)
{
    // An empty list leaves the node alone, whereas a filled list with no true state switches the
    // override off below.
    if (data.colorStateArray.is_null() || data.colorStateArray.Length() == 0) return;
    for (const auto& state : data.colorStateArray) {
        // The first true state wins, so the order in the data is the priority.
        if (state && is_true(state->value)) {
            _parent->_overrideColor = true;
            _parent->_color = state->color;
            return;
        }
    }
    _parent->_overrideColor = false;
}

void GuiSetColorIfSelectedInstance::internal_update(const GuiSetColorIfSelectedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    bool on = false;
    if (data.usePlayerSlotContext) {
        on = gui_context::playerSlotContext.characterSelected;
    } else {
        const auto ids = screen->get_player_ids_for_menu_entry(gui_context::menuEntryId, true);
        // The player must be on this entry and also have a slot; an entry chosen by a player
        // number without a slot counts as not selected.
        on = std::find(ids.begin(), ids.end(), data.playerNum) != ids.end() &&
             online::get_player_slot(data.playerNum, false) != nullptr;
    }
    _parent->_overrideColor = true;
    _parent->_color = on ? data.selected : data.highlighted;
}

void GuiSetColorIfMenuEntryIsSelectedInstance::internal_update(const GuiSetColorIfMenuEntryIsSelectedData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    _parent->_overrideColor = true;
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    const int32_t id = gui_context::menuEntryId;
    if (!entries || entries->is_null() || id < 0 || id >= entries->Count() || !(*entries)[id]) return;
    // The lock is tested first, so a locked entry shows the inactive colour even while it is
    // selected.
    if ((*entries)[id]->IsLocked())
        _parent->_color = data.inactive;
    else
        _parent->_color = screen->get_selected_menu_entry_id(0) == id ? data.selectedColor : data.unselectedColor;
}

void GuiSetColorToBestComboInstance::internal_update(const GuiSetColorToBestComboData& /*data*/)
{
    const float best = get_cursor(GuiValueEnum::bestCombo);
    const Array<ComboBonus_s>* tiers = gui_sources::combo_tiers();
    if (!tiers) return;
    _parent->_overrideColor = true;
    _parent->_color = (*tiers)[gui_sources::combo_tier_index(*tiers, best)].color;
}

void GuiSetColorToCharSelectionInstance::internal_update(const GuiSetColorToCharSelectionData& data)
{
    GuiScreen* screen = gui_sources::menu_screen();
    if (!screen) return;
    GuiNodeInstance& node = *_parent;
    // Every tint starts from the data colour. Starting from _color, which keeps its value between
    // updates, would apply the tint again each time.
    const Color_s dataColor = gui_sources::data_color(node);
    if (screen->is_menu_entry_locked(gui_context::menuEntryId)) {
        node._overrideColor = true;
        node._color = dataColor * data.lockedTint;
        return;
    }
    if (data.onlyIfLocked) return;
    auto ids = screen->get_player_ids_for_menu_entry(gui_context::menuEntryId, data.onlyIfSelected);
    if (ids.empty()) return;
    // Each pass of the loop below replaces the colour instead of blending with the last one, so
    // sorting makes the highest id with a slot and a colour win. A strength of 0.25 gives three
    // quarters data colour and one quarter player colour.
    std::sort(ids.begin(), ids.end());
    node._overrideColor = true;
    const Array<Color_s>* colors = gui_sources::player_colors();
    for (int32_t id : ids) {
        if (!online::get_player_slot(id, false)) continue;
        if (!colors || id < 0 || id >= colors->Length()) continue;
        node._color = dataColor * (1.0f - data.strength) + (*colors)[id] * data.strength;
    }
}

void GuiSetColorToControllerInstance::internal_update(const GuiSetColorToControllerData& data)
{
    // A controllerId of -1 stands for the player in the GUI context.
    const int32_t id = data.controllerId == -1 ? gui_context::playerId : data.controllerId;
    _parent->_overrideColor = true;
    if (!data.onlyIfConnected || input::is_controller_connected(id)) {
        const Array<Color_s>* colors = gui_sources::player_colors();
        _parent->_color = colors ? utils::try_get_or_clamp_index_at(*colors, id) : Color_s();
    } else {
        _parent->_color = data.colorIfDisconnected;
    }
}

void GuiChallengeStarColorInstance::internal_update(const GuiChallengeStarColorData& data)
{
    const auto director = game::ChallengeDirector();
    if (!director || director->challengeStarThreshold.is_null() || data.starId < 0 ||
        data.starId >= director->challengeStarThreshold.Length())
        return;
    _parent->_overrideColor = true;
    // The threshold is a fraction of the maximum score: 0.5 of 20000 asks for 10000, and a score
    // of exactly 10000 already gets the winnable colour.
    const float threshold = director->challengeStarThreshold[data.starId] * static_cast<float>(director->maxScore);
    const float score = static_cast<float>(com_to_drawing::ChallengeScore());
    _parent->_color = score >= threshold ? data.winnableColor : data.failedColor;
}
