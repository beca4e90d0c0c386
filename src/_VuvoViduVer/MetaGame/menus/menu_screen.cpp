/*
 * Runs a list menu: it turns controller input into cursor moves, value changes, selections and
 * cancels, and builds the entries. handle_input picks controllers and player ids for the
 * navigation mode; handle_inputs then moves the cursor through apply_action and looks at select
 * and cancel. In the open mode all controllers share one cursor and a selection acts here, at once
 * or after the closing transition. With simultaneous players a press only becomes a menu event in
 * the player's user data.
 */
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "core/utils_log.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/online/player_slots.h"
#include "platform/rumble.h"
#include "schema/configuration.h"
#include "schema/main_root_content.h"
#include "schema/meta_game_config_data.h"

namespace program {

namespace {

const String& select_label_key()
{
    static const String key("BTN_SELECT");
    return key;
}

const String& modify_label_key()
{
    static const String key("BTN_MODIFY");
    return key;
}

bool is_demo_configuration()
{
    return GameScreen::root_content_loaded() && main_::get_MetaGameConfig()->demoMode;
}

constexpr ActionEnum directions[] = {ActionEnum::menuUp, ActionEnum::menuDown, ActionEnum::menuLeft, ActionEnum::menuRight};

}  // namespace

MenuScreen::MenuScreen() : demoConfiguration(is_demo_configuration())
{
    rumble::reset();
}

MenuScreen::MenuScreen(const String& titleKey, const String& subTitleKey) : demoConfiguration(is_demo_configuration())
{
    // A missing key gives no text.
    screenTitle = titleKey.is_null() ? String() : shell().get_string(titleKey);
    screenSubTitle = subTitleKey.is_null() ? String() : shell().get_string(subTitleKey);
}

void MenuScreen::set_select_label(const String& key)
{
    // Looked up again only when the key or the language changes.
    const String& language = config ? config->currentLanguage : key;
    // Keys are compared by address, so callers pass strings that outlive the call, such as the
    // statics above. Without a config the key stands in for the language, and a repeated key still
    // returns early.
    if (&key == selectLabelKey && language.same_instance(selectLabelLanguage)) return;
    selectLabelKey = &key;
    selectLabelLanguage = language;
    set_label(aMenuAction, shell().get_string(key));
}

int32_t MenuScreen::get_selected_menu_entry_id(int32_t /*playerId*/) const
{
    // Only the open mode has this single cursor. A screen in another mode needs its own per-player
    // version of this and of set_menu_entry_selected, because handle_inputs calls both.
    if (navigationMode != NavigationMode::open)
        throw NotImplementedException("A menu screen that is not in the open mode keeps a cursor per player.");
    return selectedMenuEntryId;
}

void MenuScreen::set_menu_entry_selected(int32_t menuEntryId, int32_t /*playerId*/)
{
    if (navigationMode != NavigationMode::open)
        throw NotImplementedException("A menu screen that is not in the open mode keeps a cursor per player.");
    selectedMenuEntryId = menuEntryId;
}

void MenuScreen::on_cancel()
{
    play_menu_feedback(&GlobalAssetsData::menuBack);
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    get_ScreenManager().remove_screen(self);
}

void MenuScreen::handle_input()
{
    switch (navigationMode) {
    case NavigationMode::open:
        // Player 0 stands for everyone here: five sources move the same cursor.
        for (int32_t c = 0; c < 5; ++c) handle_inputs(c, 0);
        break;
    case NavigationMode::simultaneousPlayers:
        for (int32_t c = 0; c < 5; ++c) handle_inputs(c, online::get_local_player_id_from_controller_id(c));
        break;
    case NavigationMode::simultaneousControllers:
        // Here the controller number is the player id, and only controllers 0 to 3 take part.
        for (int32_t c = 0; c < 4; ++c) handle_inputs(c, c);
        break;
    }
}

void MenuScreen::handle_inputs(int32_t controllerId, int32_t playerId)
{
    if (controllerId < 0 || playerId < 0) return;
    const int32_t count = entry_count();
    if (count > 0 && can_change_menu_entry(playerId)) {
        // The list may have shrunk since the last tick: a stored 7 with five entries becomes 4.
        // The clamped value is also the one compared below, so the correction alone makes no
        // sound.
        int32_t cur = std::clamp(get_selected_menu_entry_id(playerId), 0, count - 1);
        const int32_t old = cur;
        ActionEnum action = ActionEnum::none;
        // A later direction replaces an earlier one, so up and right firing together give
        // menuRight.
        for (ActionEnum direction : directions) check_directional_input(controllerId, direction, action);
        for (int32_t moves = 0;;) {
            apply_action(action, cur);
            // Bounds the walk over locked entries. Were the limit 10, the eleventh move would put
            // the cursor back where it began, so a list with nothing unlocked cannot loop for
            // ever.
            if (++moves > maxLockedSkips) {
                cur = old;
                break;
            }
            if (action == ActionEnum::none || !skipLockedEntries) break;
            const MenuEntry* entry = entry_at(cur);
            if (!entry->unlockCondition || !entry->IsLocked()) break;
        }
        if (demoConfiguration) {
            // The bound is needed because there may be no selectable entry, or action may be none,
            // in which case apply_action does not move the cursor at all.
            for (int32_t moves = 0; moves < maxDemoSkips && !menu_entry_can_be_selected(cur, playerId); ++moves)
                apply_action(action, cur);
        }
        if (cur != old) play_menu_feedback(&GlobalAssetsData::menuChange);
        set_menu_entry_selected(cur, playerId);
        const MenuEntry* entry = entry_at(cur);
        set_select_label(entry && entry->modifies_value() ? modify_label_key() : select_label_key());
    }
    // Select is tested outside the movement block, so it works while can_change_menu_entry refuses
    // moves. It returns, so a cancel pressed on this controller in the same tick is ignored.
    if (input::is_just_pressed(controllerId, ActionEnum::select) && has_control(controllerId) && entry_count() > 0) {
        select_entry(controllerId, playerId);
        return;
    }
    if (input::is_just_pressed(controllerId, ActionEnum::cancel) && has_control(controllerId)) {
        switch (navigationMode) {
        case NavigationMode::open:
            if (!overrideCancelButton) on_cancel();
            break;
        case NavigationMode::simultaneousPlayers:
            // The press is only recorded here; the master hands menu events to its top screen.
            if (validate_cancel_menu_event(controllerId))
                if (auto user = online::get_user_data(online::get_local_player_id_from_controller_id(controllerId)))
                    user->menuEvent = PlayerUserData::MenuEventEnum::cancel;
            break;
        case NavigationMode::simultaneousControllers:
            break;
        }
    }
}

void MenuScreen::select_entry(int32_t controllerId, int32_t playerId)
{
    switch (navigationMode) {
    case NavigationMode::open: {
        MenuEntry* entry = entry_at(get_selected_menu_entry_id(playerId));
        if (!entry) {
            utils::log_write_line("Menu", "Select ignored: the cursor " + std::to_string(get_selected_menu_entry_id(playerId)) +
                                              " is outside the list", utils::LogImportanceEnum::warning);
            return;
        }
        // The entry may replace this screen: keep both until the sound is chosen.
        const std::shared_ptr<MenuEntry> kept = entryList[get_selected_menu_entry_id(playerId)];
        // With a transition the entry runs later, from on_transition_out_timer_end, which takes no
        // arguments and so needs the controller and player kept here. The sound below is played
        // now in both cases.
        if (transitionOutDuration > 0) {
            transitionOutTimer = transitionOutDuration;
            transitionOutControllerId = controllerId;
            transitionOutPlayerId = playerId;
        } else {
            const std::shared_ptr<GameScreen> self = shared_from_this();
            kept->select(controllerId);
        }
        if (kept->overrideSelectionAudioEvent.is_null() || kept->overrideSelectionAudioEvent.str().empty())
            play_menu_feedback(&GlobalAssetsData::menuSelect);
        else
            audio::post_event(kept->overrideSelectionAudioEvent.str());
        break;
    }
    case NavigationMode::simultaneousPlayers:
        if (validate_select_menu_event(controllerId))
            if (auto user = online::get_user_data(online::get_local_player_id_from_controller_id(controllerId)))
                user->menuEvent = PlayerUserData::MenuEventEnum::select;
        break;
    case NavigationMode::simultaneousControllers:
        break;
    }
}

void MenuScreen::on_transition_out_timer_end()
{
    // The cursor is looked up again instead of the entry being remembered, so a list that shrank
    // during the transition is caught by the range check.
    const int32_t id = get_selected_menu_entry_id(transitionOutPlayerId);
    if (id < 0 || id >= entry_count()) {
        utils::log_write_line("Menu", "Delayed select ignored: the cursor " + std::to_string(id) + " is outside the list",
                              utils::LogImportanceEnum::warning);
        return;
    }
    const std::shared_ptr<MenuEntry> entry = entryList[id];
    // Held so that an entry which removes this screen does not destroy it during the call.
    const std::shared_ptr<GameScreen> self = shared_from_this();
    entry->select(transitionOutControllerId);
}

// True on the press itself, then repeatedly while the button stays down. With a delay of 20 and a
// period of 5, holding one direction fires at counts 0, 25 and 30; 20 itself fails the
// greater-than test. The four directions of a controller share one counter, and a new press of any
// of them restarts it.
bool MenuScreen::is_repeat_pressed(int32_t controllerId, ActionEnum action)
{
    if (!input::is_pressed(controllerId, action)) return false;
    int32_t& counter = menuControllerArray[static_cast<size_t>(controllerId)].directionFrameCounter;
    counter += 1;
    if (input::is_just_pressed(controllerId, action)) {
        counter = 0;
        return true;
    }
    return counter > directionFrameBeforeReset && (counter - directionFrameBeforeReset) % directionFrameReset == 0;
}

void MenuScreen::check_directional_input(int32_t controllerId, ActionEnum action, ActionEnum& result)
{
    if (has_control(controllerId) && is_repeat_pressed(controllerId, action)) result = action;
}

void MenuScreen::apply_action(ActionEnum action, int32_t& id)
{
    // Most ticks move nothing: no entry to look at.
    if (action == ActionEnum::none) return;
    MenuEntry* entry = entry_at(id);
    if (!entry) return;
    switch (action) {
    case ActionEnum::menuUp:
        // An explicit link of the entry goes before the plain step. Without one, useLefRight
        // decides which axis moves the cursor; when it is off, left and right change the entry's
        // value instead, unless noLeftRightSelection is set.
        if (entry->menuUpId >= 0) id = entry->menuUpId;
        else if (!useLefRight) id -= 1;
        break;
    case ActionEnum::menuDown:
        if (entry->menuDownId >= 0) id = entry->menuDownId;
        else if (!useLefRight) id += 1;
        break;
    case ActionEnum::menuLeft:
        if (entry->menuLeftId >= 0) id = entry->menuLeftId;
        else if (useLefRight) id -= 1;
        else if (!entry->noLeftRightSelection) entry->on_left();
        break;
    case ActionEnum::menuRight:
        if (entry->menuRightId >= 0) id = entry->menuRightId;
        else if (useLefRight) id += 1;
        else if (!entry->noLeftRightSelection) entry->on_right();
        break;
    default:
        break;
    }
    // Wraps at both ends: with five entries, 5 becomes 0 and -1 becomes 4. A link past the end
    // also lands on 0.
    if (id >= entry_count()) id = 0;
    if (id < 0) id = entry_count() - 1;
}

MenuEntry* MenuScreen::entry_at(int32_t id) const
{
    if (id < 0 || id >= entry_count()) return nullptr;
    return entryList[id].get();
}

// Numbers players by their place among the slots that have a controller, not by slot index. With
// only slots 1 and 3 taken, the player in slot 3 gets 1. The result is -1 when no slot matches.
int32_t MenuScreen::get_player_id(MachineId_s machineId, int32_t controllerId)
{
    int32_t counted = 0;
    for (int32_t i = 0; i < online::maxPlayerCount; ++i) {
        const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(i);
        if (!slot || slot->ControllerId() == online::noController) continue;
        // Online a slot without a machine id is passed over; offline it still counts.
        if (!slot->MachineId().is_not_null() && !online::IsOffline()) continue;
        if (slot->MachineId() == machineId && slot->ControllerId() == controllerId) return counted;
        ++counted;
    }
    return -1;
}

std::vector<int32_t> MenuScreen::get_player_ids_for_menu_entry(int32_t menuEntryId, bool onlyValidated) const
{
    std::vector<int32_t> players;
    for (int32_t i = 0; i < online::maxPlayerCount; ++i) {
        // Cursors are asked for by slot index, while the result holds get_player_id's numbers.
        // With slot 0 unused and slots 1 and 2 on the entry, the list is 0 and 1.
        if (get_selected_menu_entry_id(i) != menuEntryId || (onlyValidated && !is_current_menu_entry_validated(i))) continue;
        const std::shared_ptr<online::PlayerSlot> slot = online::get_player_slot(i);
        if (!slot) continue;
        const int32_t player = get_player_id(slot->MachineId(), slot->ControllerId());
        if (player != -1) players.push_back(player);
    }
    return players;
}

MenuEntry& MenuScreen::add_menu_entry(const String& text, std::function<void(int32_t)> action, int32_t subMenuId)
{
    return add_menu_entry(text, subMenuId, nullptr, std::move(action));
}

MenuEntry& MenuScreen::add_menu_entry(const String& text, int32_t subMenuId, std::shared_ptr<GameCondition> condition,
                                      std::function<void(int32_t)> action)
{
    auto entry = std::make_shared<MenuEntry>(text);
    entry->subMenuId = subMenuId;
    entry->unlockCondition = std::move(condition);
    entry->selectedAction = std::move(action);
    return append(std::move(entry));
}

SelectorMenuEntry<bool>& MenuScreen::add_menu_entry_checkbox(const String& text, BoundObject obj, const Type* type,
                                                             std::string_view fieldName, int32_t subMenuId)
{
    auto entry = bound(std::make_shared<SelectorMenuEntry<bool>>(), text, obj, type, fieldName, subMenuId);
    entry->optionList = {true, false};
    entry->OptionToString = [](const bool& on) {
        static const String onKey("OPT_ON");
        static const String offKey("OPT_OFF");
        return main_::get_string(on ? onKey : offKey);
    };
    return append(settled(entry));
}

PercentageSelectorMenuEntry& MenuScreen::add_menu_entry_percentage(const String& text, BoundObject obj,
                                                                   std::string_view fieldName, int32_t step, int32_t min,
                                                                   int32_t max, int32_t subMenuId)
{
    auto entry = bound(std::make_shared<PercentageSelectorMenuEntry>(step, min, max), text, obj, nullptr, fieldName, 0);
    settled(entry);
    entry->subMenuId = subMenuId;
    return append(entry);
}

SelectorMenuEntry<int32_t>& MenuScreen::add_menu_entry_int(const String& text, BoundObject obj, std::string_view fieldName,
                                                           int32_t min, int32_t max, int32_t subMenuId)
{
    auto entry = bound(std::make_shared<SelectorMenuEntry<int32_t>>(), text, obj, nullptr, fieldName, subMenuId);
    // The 64-bit counter lets max be the largest int32_t without overflowing. A min of 2 and a max
    // of 5 give 2, 3, 4 and 5; a min above max gives no options.
    for (int64_t value = min; value <= max; ++value) entry->optionList.push_back(static_cast<int32_t>(value));
    return append(settled(entry));
}

SelectorMenuEntry<String>& MenuScreen::add_menu_entry_string(const String& text, BoundObject obj, std::string_view fieldName,
                                                             const Array<String>& options, int32_t subMenuId)
{
    auto entry = bound(std::make_shared<SelectorMenuEntry<String>>(), text, obj, nullptr, fieldName, subMenuId);
    // A null array counts as empty, and its length is not asked.
    for (int32_t i = 0; i < (options.is_null() ? 0 : options.Length()); ++i) entry->optionList.push_back(options[i]);
    return append(settled(entry));
}

String MenuScreen::enum_key(const Type* type, int64_t value)
{
    // A type Foo with a value named Bar gives FOO_BAR; a null name leaves its part empty.
    return String(utils::to_upper(type->name.view_or_empty()) + "_" +
                  utils::to_upper(menu_entry_binding::enum_value_name(type, value).view_or_empty()));
}

String MenuScreen::reflection_name(const Object& item)
{
    return item.type() ? item.type()->fullName : String("");
}

}  // namespace program
