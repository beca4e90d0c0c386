/*
 * Edits the keyboard bindings in the shared settings record through one list of menu entries. The
 * middle of that list exists twice, as a normal and a legacy set; one set sits in entryList, the
 * other waits in unusedEntryList, and the ctrlOptionLegacyMode flag must agree with which one is
 * shown. handle_input is a small state machine around waitingForInput: selecting a key entry
 * starts the wait, and the next key goes to rebind, while Escape or cancel ends it. The settings
 * are saved when cancel leaves the screen.
 */
#include "_VuvoViduVer/MetaGame/screens/options/keyboard_config_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/main_text.h"
#include "platform/save_files.h"
#include "schema/configuration.h"
#include "schema/game_condition.h"
#include "schema/main_root_content.h"

namespace program {

namespace {

using KeyboardConfig = Configuration::KeyboardConfig;

// Finds the reflected member by its name; null means the name is no field of the keyboard
// settings, which add_entry uses to tell a setting from the legacy button choice.
const MemberInfo* keyboard_field(const char* name)
{
    for (const MemberInfo& member : type_of<KeyboardConfig>()->ownMembers)
        if (member.name.view_or_empty() == name) return &member;
    return nullptr;
}

}  // namespace

// Both middle sets are first built one after the other in entryList, then the one not in use is
// moved out. The legacy switch and the seven keys take indices 0 to 7, which is why middleStart is
// 8; adding an entry before the rows means changing that constant too.
KeyboardConfigScreen::KeyboardConfigScreen() : MenuScreen(String("OPTIONS"), String("KEYBOARD_CONFIG"))
{
    legacyModeButtonArray = controls_config::legacy_button_names();
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiKeyboardConfig;
    mainMenuBackground = MainMenuBackgroundEnum::option;
    overrideCancelButton = true;
    controls_config::complete_settings(*config);

    // The switch's own action replaces the checkbox's, since swap_entries flips the flag itself
    // along with the lists.
    add_entry("CTRL_LEGACY", "ctrlOptionLegacyMode", nullptr, {}, [this](int32_t unused) { swap_entries(unused); });
    for (const auto& [label, field] : {std::pair{"CTRL_UP", "gameplayUp"}, std::pair{"CTRL_DOWN", "gameplayDown"},
                                       std::pair{"CTRL_LEFT", "gameplayLeft"}, std::pair{"CTRL_RIGHT", "gameplayRight"},
                                       std::pair{"CTRL_JUMP", "jump"}, std::pair{"CTRL_ATTACK", "attack"},
                                       std::pair{"CTRL_SPECIAL", "specialAttack"}})
        add_entry(label, field, nullptr, {}, nullptr);
    // One shared condition that is false locks the rows the cursor must skip: normal rows without
    // a label here, and the whole legacy set below.
    const auto neverSelectable = std::make_shared<GameCondition::Constant>(false, String());
    for (const controls_config::Row& row : controls_config::normal_rows())
        add_entry(row.labelKey, row.fieldName, row.labelKey ? nullptr : neverSelectable, row.pictures, nullptr);
    const std::shared_ptr<KeyboardConfig> keyboard = config->keyboardConfig;
    // These positions depend on the order of normal_rows: its rows 6 and 7 must be checkboxes, or
    // the reference cast throws std::bad_cast.
    auto& pickupSpecial = dynamic_cast<SelectorMenuEntry<bool>&>(*entryList[middleStart + 6]);
    auto& starButton = dynamic_cast<SelectorMenuEntry<bool>&>(*entryList[middleStart + 7]);
    // Either checkbox can upset the star move rule, so both call the same helper; the flag tells
    // it which of the two was changed.
    pickupSpecial.valueChangedDelegate = [keyboard](const bool&) { controls_config::keep_a_star_move(*keyboard, true); };
    starButton.valueChangedDelegate = [keyboard](const bool&) { controls_config::keep_a_star_move(*keyboard, false); };
    for (const controls_config::Row& row : controls_config::legacy_rows())
        add_entry(row.labelKey, row.fieldName, neverSelectable, row.pictures, nullptr);

    // In legacy mode the normal set, starting at 8, is hidden; otherwise the legacy set right
    // behind it is. Both row tables must hold middleLength rows for this split to fit.
    const int32_t hiddenStart = keyboard->ctrlOptionLegacyMode ? middleStart : middleStart + controls_config::middleLength;
    // The pointers are copied before the range is removed, so the hidden entries stay alive and
    // keep their bindings.
    for (int32_t i = 0; i < controls_config::middleLength; ++i) unusedEntryList.push_back(entryList[hiddenStart + i]);
    entryList.RemoveRange(hiddenStart, controls_config::middleLength);
    add_menu_entry(option_text("CTRL_RESET"), 0, nullptr, [this](int32_t unused) { reset(unused); });
}

// The field name picks the kind of entry: null gives a plain one, a bool field a checkbox, another
// keyboard field a key selector, and a name that is no keyboard field a choice from the legacy
// button names. A null label gives an empty text, and a null action leaves the entry's own action
// in place.
MenuEntry& KeyboardConfigScreen::add_entry(const char* labelKey, const char* fieldName,
                                           std::shared_ptr<GameCondition> condition,
                                           const std::vector<ActionEnum>& pictures, std::function<void(int32_t)> action)
{
    const String text = labelKey ? option_text(labelKey) : String("");
    const std::shared_ptr<KeyboardConfig> keyboard = config->keyboardConfig;
    MenuEntry* entry = nullptr;
    bool fixedByLeftRight = false;
    if (!fieldName) {
        entry = &add_menu_entry(text, 0, nullptr, nullptr);
    } else if (const MemberInfo* field = keyboard_field(fieldName)) {
        fixedByLeftRight = true;
        if (field->declaredType() == type_of<bool>()) {
            entry = &add_menu_entry_checkbox(text, keyboard, fieldName, 0);
        } else {
            auto& key = add_menu_entry_enum<KeyboardKeyEnum>(text, keyboard, fieldName, 0, nullptr);
            key.OptionToString = [](const KeyboardKeyEnum& value) { return main_::get_key_name(value); };
            key.selectedAction = nullptr;  // selecting only starts the wait
            entry = &key;
        }
    } else {
        entry = &add_menu_entry_array_index<String>(text, legacyChoice, fieldName, legacyModeButtonArray, 0);
    }
    entry->unlockCondition = std::move(condition);
    entry->noLeftRightSelection = fixedByLeftRight;
    if (pictures.size() > 0) entry->buttonArray = controls_config::pictures(pictures, -1, ButtonDisplayEnum::forceKeyboard);
    if (action) entry->selectedAction = std::move(action);
    return *entry;
}

// Flag and lists change together; flipping only one would make the next swap show the wrong set.
void KeyboardConfigScreen::swap_entries(int32_t /*unused*/)
{
    config->keyboardConfig->ctrlOptionLegacyMode = !config->keyboardConfig->ctrlOptionLegacyMode;
    controls_config::exchange_middle(entryList, middleStart, unusedEntryList);
}

// The swap comes first, while the old flag can still be compared with the default. Copying the
// defaults first would make the two equal and leave the wrong set on screen. The defaults are
// copied into the existing record because the entries hold pointers to that object.
void KeyboardConfigScreen::reset(int32_t unused)
{
    const KeyboardConfig defaults;
    KeyboardConfig& keyboard = *config->keyboardConfig;
    if (keyboard.ctrlOptionLegacyMode != defaults.ctrlOptionLegacyMode) swap_entries(unused);
    keyboard = defaults;
}

void KeyboardConfigScreen::handle_input()
{
    // While waiting, the base handling is skipped, so the arrow keys can be bound instead of
    // moving the cursor.
    if (!waitingForInput) MenuScreen::handle_input();
    int32_t cursor = selectedMenuEntryId;
    if (const MenuEntry* entry = entry_at(cursor); entry && entry->unlockCondition && entry->IsLocked()) {
        const bool down = input::is_pressed_on_any_controller(ActionEnum::menuDown);
        // Walks down while down is pressed and up in every other case; cursor is updated too, so
        // the code below works on the entry reached.
        cursor = controls_config::first_unlocked(entryList, cursor, down ? 1 : -1);
        set_menu_entry_selected(cursor, 0);
    }
    set_label(bMenuAction, controls_config::label_text(waitingForInput ? "BTN_CANCEL" : "BTN_BACK"));
    set_label(aMenuAction, waitingForInput ? String() : controls_config::label_text("BTN_SELECT"));

    const bool cancel = input::is_just_pressed_on_any_controller(ActionEnum::cancel);
    if (!waitingForInput && cancel) {
        play_menu_feedback(&GlobalAssetsData::menuBack);
        platform::save_config(box(config));
        remove_self();
        return;
    }
    // With the wait ended, the branch below returns before the raw key is read, so the key that
    // cancelled is not bound.
    if (cancel) waitingForInput = false;  // cancel stops a wait instead of leaving
    auto* key = dynamic_cast<SelectorMenuEntry<KeyboardKeyEnum>*>(entry_at(cursor));
    if (!key) return;
    if (!waitingForInput) {
        if (input::is_just_pressed_on_any_controller(ActionEnum::select)) {
            audio::post_event("menu_option_change_right");
            // Returning right after this leaves the key read to a later call, so the press that
            // selected the entry is not itself taken as the binding.
            waitingForInput = true;
        }
        return;
    }
    const KeyboardKeyEnum pressed = input::get_raw_keyboard_key_just_pressed();
    if (pressed == KeyboardKeyEnum::Escape) {
        waitingForInput = false;
        return;
    }
    if (pressed != KeyboardKeyEnum::None) rebind(*key, pressed);
}

void KeyboardConfigScreen::rebind(SelectorMenuEntry<KeyboardKeyEnum>& edited, KeyboardKeyEnum pressed)
{
    audio::post_event("menu_option_change_left");
    // The hidden set is included as well, otherwise a key could end up shared with an entry that
    // only shows after a legacy switch.
    std::vector<MenuEntry*> others;
    for (const auto& entry : entryList) others.push_back(entry.get());
    for (const auto& hidden : unusedEntryList) others.push_back(hidden.get());
    // Must run before set_Value, while the edited entry still holds the old key that the other
    // entry is to receive.
    controls_config::give_away(others, edited, pressed);
    edited.set_Value(pressed);
    waitingForInput = false;
}

// True only for the key entry under the cursor, so a single row shows the wait.
bool KeyboardConfigScreen::is_waiting_for_input(int32_t /*playerId*/, const MenuEntry* entry, int32_t menuEntryId) const
{
    return waitingForInput && dynamic_cast<const SelectorMenuEntry<KeyboardKeyEnum>*>(entry) != nullptr &&
           selectedMenuEntryId == menuEntryId;
}

}  // namespace program
