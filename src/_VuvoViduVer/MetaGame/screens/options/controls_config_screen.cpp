/*
 * Runs the pad binding screen on one flat entry list cut into four equal blocks, one per pad. The
 * constructor builds both middle sets of each block and sets the unused one aside in
 * unusedEntryListArray, from where swap_entries exchanges them. On each tick handle_input runs the
 * base class's input first, then handle_pad brings each cursor back towards its block and acts on
 * the entry under it, or passes a waiting pad to rebind. Block length is worked out from the entry
 * count, so all blocks must keep the same number of entries.
 */
#include "_VuvoViduVer/MetaGame/screens/options/controls_config_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "gui/gui_node_instance.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

using PadConfig = Configuration::GamePadConfig;

// Null means the pad record has no such member; add_entry then binds the name on legacyChoice
// instead.
const MemberInfo* pad_field(const char* name)
{
    for (const MemberInfo& member : type_of<PadConfig>()->ownMembers)
        if (member.name.view_or_empty() == name) return &member;
    return nullptr;
}

}  // namespace

ControlsConfigScreen::ControlsConfigScreen() : MenuScreen(String("OPTIONS"), String("CONTROLLER_CONFIG"))
{
    legacyModeButtonArray = controls_config::legacy_button_names();
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiControlsConfig;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    overrideCancelButton = true;
    navigationMode = NavigationMode::simultaneousControllers;
    // Has to come before the loop: the entries and delegates made there hold the pad records by
    // pointer, so records replaced afterwards would no longer be the ones being edited.
    controls_config::complete_settings(*config);

    for (int32_t c = 0; c < CONTROLLER_COUNT; ++c) {
        auto legacyOff = std::make_shared<GameCondition::LegacyModeOff>(c);
        add_entry(c, "CTRL_LEGACY", "ctrlOptionLegacyMode", nullptr, {}, [this](int32_t pad) { swap_entries(pad); });
        add_entry(c, "CTRL_JUMP", "jump", nullptr, {}, nullptr);
        add_entry(c, "CTRL_ATTACK", "attack", nullptr, {}, nullptr);
        add_entry(c, "CTRL_SPECIAL", "specialAttack", nullptr, {}, nullptr);
        const int32_t normalStart = entry_count();
        for (const controls_config::Row& row : controls_config::normal_rows()) {
            // The blank row gets a condition that never holds, so it stays locked in both modes.
            auto condition = row.labelKey ? std::shared_ptr<GameCondition>(legacyOff)
                                          : std::make_shared<GameCondition::Constant>(false, String());
            add_entry(c, row.labelKey, row.fieldName, condition, row.pictures, nullptr);
        }
        const std::shared_ptr<PadConfig> pad = config->gamePadConfigArray[c];
        // Offsets into normal_rows. If the row order changes, these reference casts throw
        // std::bad_cast or reach a different option.
        auto& pickupSpecial = dynamic_cast<SelectorMenuEntry<bool>&>(*entryList[normalStart + 6]);
        auto& starButton = dynamic_cast<SelectorMenuEntry<bool>&>(*entryList[normalStart + 7]);
        pickupSpecial.valueChangedDelegate = [pad](const bool&) { controls_config::keep_a_star_move(*pad, true); };
        starButton.valueChangedDelegate = [pad](const bool&) { controls_config::keep_a_star_move(*pad, false); };
        const int32_t legacyStart = entry_count();
        for (const controls_config::Row& row : controls_config::legacy_rows())
            add_entry(c, row.labelKey, row.fieldName, legacyOff, row.pictures, nullptr);

        // Both sets are in the list at this point, normal at 14c + 4 and legacy at 14c + 12.
        // Taking eight out leaves the block with 12 entries, and the two added below bring it to
        // 14.
        const int32_t hiddenStart = pad->ctrlOptionLegacyMode ? normalStart : legacyStart;
        auto& hidden = unusedEntryListArray[static_cast<size_t>(c)];
        for (int32_t i = 0; i < controls_config::middleLength; ++i) hidden.push_back(entryList[hiddenStart + i]);
        entryList.RemoveRange(hiddenStart, controls_config::middleLength);

        add_menu_entry_percentage(option_text("CTRL_RUMBLE"), pad, "rumbleAmount", 10, 0, 100, c);
        add_menu_entry(option_text("CTRL_RESET"), c, nullptr, [this](int32_t pad) { reset(pad); });
    }
}

MenuEntry& ControlsConfigScreen::add_entry(int32_t controllerId, const char* labelKey, const char* fieldName,
                                           std::shared_ptr<GameCondition> condition,
                                           const std::vector<ActionEnum>& pictures, std::function<void(int32_t)> action)
{
    const String text = labelKey ? option_text(labelKey) : String("");
    const std::shared_ptr<PadConfig> pad = config->gamePadConfigArray[controllerId];
    MenuEntry* entry = nullptr;
    bool fixedByLeftRight = false;
    if (!fieldName) {
        entry = &add_menu_entry(text, controllerId, nullptr, nullptr);
    } else if (const MemberInfo* field = pad_field(fieldName)) {
        fixedByLeftRight = true;
        if (field->declaredType() == type_of<bool>())
            entry = &add_menu_entry_checkbox(text, pad, fieldName, controllerId);
        else
            entry = &add_menu_entry_enum<GamePadButtonEnum>(text, pad, fieldName, controllerId, nullptr);
    } else {
        entry = &add_menu_entry_array_index<String>(text, legacyChoice, fieldName, legacyModeButtonArray, controllerId);
    }
    entry->unlockCondition = std::move(condition);
    entry->noLeftRightSelection = fixedByLeftRight;
    if (pictures.size() > 0)
        entry->buttonArray = controls_config::pictures(pictures, controllerId, ButtonDisplayEnum::forceButton);
    // Takes the place of the entry's own action, so swap_entries has to flip the legacy flag
    // itself. Without an action the entry keeps what the add call gave it.
    if (action) entry->selectedAction = std::move(action);
    return *entry;
}

void ControlsConfigScreen::swap_entries(int32_t controllerId)
{
    if (controllerId < 0 || controllerId >= CONTROLLER_COUNT) return;
    PadConfig& pad = *config->gamePadConfigArray[controllerId];
    pad.ctrlOptionLegacyMode = !pad.ctrlOptionLegacyMode;
    // 56 entries over four pads make 14 per block, and the 4 added below skips the legacy switch
    // and the three button entries ahead of the middle set. For pad 2 the exchange starts at 28 +
    // 4 = 32.
    const int32_t start = controllerId * (entry_count() / CONTROLLER_COUNT);
    controls_config::exchange_middle(entryList, start + 4, unusedEntryListArray[static_cast<size_t>(controllerId)]);
}

void ControlsConfigScreen::reset(int32_t controllerId)
{
    if (controllerId < 0 || controllerId >= CONTROLLER_COUNT) return;
    const PadConfig defaults;
    PadConfig& pad = *config->gamePadConfigArray[controllerId];
    // Must precede the copy: afterwards the flags would match, and the block would go on showing
    // the wrong middle set.
    if (pad.ctrlOptionLegacyMode != defaults.ctrlOptionLegacyMode) swap_entries(controllerId);
    // Copied into the existing record, because the entries and delegates hold pointers to it.
    pad = defaults;
}

int32_t ControlsConfigScreen::get_selected_menu_entry_id(int32_t controllerId) const
{
    if (controllerId < 0 || controllerId >= CONTROLLER_COUNT) return -1;
    return selectedEntryByController[static_cast<size_t>(controllerId)];
}

void ControlsConfigScreen::set_menu_entry_selected(int32_t menuEntryId, int32_t controllerId)
{
    if (controllerId < 0 || controllerId >= CONTROLLER_COUNT) return;
    selectedEntryByController[static_cast<size_t>(controllerId)] = menuEntryId;
}

void ControlsConfigScreen::handle_input()
{
    MenuScreen::handle_input();
    const auto anyWaiting = [this] {
        for (bool waiting : waitingForInputArray)
            if (waiting) return true;
        return false;
    };
    // A pad that binds the cancel button this tick must not also leave the screen.
    const bool waitedAtStart = anyWaiting();
    for (int32_t c = 0; c < CONTROLLER_COUNT; ++c) handle_pad(c);
    const bool waiting = anyWaiting();
    set_label(bMenuAction, waiting ? String() : controls_config::label_text("BTN_BACK"));
    if (waiting || waitedAtStart || !input::is_just_pressed_on_any_controller(ActionEnum::cancel)) return;
    play_menu_feedback(&GlobalAssetsData::menuBack);
    platform::save_config(box(config));
    remove_self();
}

void ControlsConfigScreen::handle_pad(int32_t c)
{
    const int32_t block = entry_count() / CONTROLLER_COUNT;
    int32_t cursor = selectedEntryByController[static_cast<size_t>(c)];
    // Locked entries are skipped before the block check, so a skip that leaves the block is
    // corrected just below. For pad 0 in normal mode, the blank row at 7 leads to 8 with down held
    // and to 6 otherwise.
    if (const MenuEntry* entry = entry_at(cursor); entry && entry->unlockCondition && entry->IsLocked())
        cursor = controls_config::first_unlocked(entryList, cursor, input::is_pressed(c, ActionEnum::menuDown) ? 1 : -1);
    // Moves the cursor by one block length at most. For pad 1, whose block is 14 to 27, a cursor
    // at 28 becomes 14 and one at 13 becomes 27. Cursors start at 0, so pad 3 needs three calls to
    // reach 42 if nothing else moves it.
    if (cursor < block * c)
        cursor += block;
    else if (cursor >= block * (c + 1))
        cursor -= block;
    selectedEntryByController[static_cast<size_t>(c)] = cursor;

    bool& waiting = waitingForInputArray[static_cast<size_t>(c)];
    if (input::is_pressed(c, ActionEnum::menuUp) || input::is_pressed(c, ActionEnum::menuDown)) waiting = false;
    if (cursor < 0 || cursor >= entry_count()) return;
    const std::shared_ptr<MenuEntry> entry = entryList[cursor];  // kept while its action changes the list
    if (auto* button = dynamic_cast<SelectorMenuEntry<GamePadButtonEnum>*>(entry.get())) {
        // Waiting is tested first, so the press that starts a wait is not bound in the same tick.
        if (waiting) {
            rebind(c, *button);
        } else if (input::is_just_pressed(c, ActionEnum::select)) {
            audio::post_event("menu_option_change_right");
            waiting = true;
        }
        return;
    }
    if (input::is_just_pressed(c, ActionEnum::select) && entry->selectedAction) entry->selectedAction(c);
}

void ControlsConfigScreen::rebind(int32_t c, SelectorMenuEntry<GamePadButtonEnum>& edited)
{
    GamePadButtonEnum pressed = GamePadButtonEnum::none;
    // When several buttons go down in one tick, the earliest in buttonArray wins; with none, the
    // wait goes on.
    for (GamePadButtonEnum button : buttonArray) {
        if (input::is_raw_button_just_pressed(c, button)) {
            pressed = button;
            break;
        }
    }
    if (pressed == GamePadButtonEnum::none) return;
    audio::post_event("menu_option_change_left");
    const int32_t block = entry_count() / CONTROLLER_COUNT;
    std::vector<MenuEntry*> others;
    for (int32_t i = block * c; i < block * (c + 1); ++i) others.push_back(entry_at(i));
    for (const auto& hidden : unusedEntryListArray[static_cast<size_t>(c)]) others.push_back(hidden.get());
    // Has to run while edited still holds its old value. With jump on A and attack on X, pressing
    // X for jump gives A to attack, then X to jump; with the order reversed, both would end on X.
    // The list also holds edited itself and entries of other types, which give_away passes over.
    controls_config::give_away(others, edited, pressed);
    edited.set_Value(pressed);
    waitingForInputArray[static_cast<size_t>(c)] = false;
}

void ControlsConfigScreen::update_gui()
{
    GameScreen::update_gui();
    for (const char* name : {"NX_ONLY", "PS4_ONLY"})
        if (GuiNodeInstance* node = find_gui_node(name)) node->_isHidden = true;
    if (GuiNodeInstance* node = find_gui_node("OTHER")) node->_isHidden = false;
}

bool ControlsConfigScreen::is_waiting_for_input(int32_t playerId, const MenuEntry* entry, int32_t menuEntryId) const
{
    if (playerId < 0 || playerId >= CONTROLLER_COUNT) return false;
    // The flag belongs to the pad, not to an entry, so the cursor position decides which button
    // entry counts as waiting.
    return waitingForInputArray[static_cast<size_t>(playerId)] &&
           dynamic_cast<const SelectorMenuEntry<GamePadButtonEnum>*>(entry) != nullptr &&
           selectedEntryByController[static_cast<size_t>(playerId)] == menuEntryId;
}

}  // namespace program
