// The screen's texts and button hints, the screen stacks' facts, the
// message, loading and build texts, the current menu entry and the
// move-list popup's entry.
#include "core/utils_version.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/menu_entry.h"
#include "platform/online/player_slots.h"
#include "schema/player_user_data.h"
#include "gui/gui_value_tables.h"
#include "platform/main_text.h"

#include <string>

namespace gui_values {

namespace {

// The screen's text field a value shows, none for other values.
const String* screen_field(GuiValueEnum value)
{
    // The returned pointer leads into the current screen itself, so it holds only as long as that
    // screen does. Null has two meanings here, no screen or a value that is not a screen text, and
    // callers ask is_screen_text or is_button_hint first to tell them apart.
    const GuiScreen* screen = gui_context::gameScreen;
    if (!screen) return nullptr;
    switch (value) {
    case GuiValueEnum::menuTitle:
        return &screen->screenTitle;
    case GuiValueEnum::menuSubTitle:
        return &screen->screenSubTitle;
    case GuiValueEnum::menuTip:
        return &screen->screenTip;
    case GuiValueEnum::xMenuAction:
        return &screen->xMenuAction;
    case GuiValueEnum::yMenuAction:
        return &screen->yMenuAction;
    case GuiValueEnum::aMenuAction:
        return &screen->aMenuAction;
    case GuiValueEnum::bMenuAction:
        return &screen->bMenuAction;
    default:
        return nullptr;
    }
}

// Lists the same seven values as screen_field, and the two switches must stay in step. A value
// missing here is never looked up by screen_text, and one missing there always shows as an empty
// text.
bool is_screen_text(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::menuTitle:
    case GuiValueEnum::menuSubTitle:
    case GuiValueEnum::menuTip:
    case GuiValueEnum::xMenuAction:
    case GuiValueEnum::yMenuAction:
    case GuiValueEnum::aMenuAction:
    case GuiValueEnum::bMenuAction:
        return true;
    default:
        return false;
    }
}

// The four button hints among the screen texts. Titles and the tip stay out, so screen_truth gives
// no answer for them.
bool is_button_hint(GuiValueEnum value)
{
    return value == GuiValueEnum::xMenuAction || value == GuiValueEnum::yMenuAction ||
           value == GuiValueEnum::aMenuAction || value == GuiValueEnum::bMenuAction;
}

// The entry of the move-list popup: the one the slot context's player
// designated in its user data; none at index 0, outside the list or off a
// menu screen.
MenuEntry* move_entry()
{
    const GuiScreen* screen = gui_context::gameScreen;
    if (!screen || !screen->is_menu_screen()) return nullptr;
    const auto userData = online::get_user_data(gui_context::playerSlotContext.currentPlayerId);
    // A player without user data counts as index 0, which the check below treats as no
    // designation.
    const int32_t index = userData ? userData->moveEntryId : 0;
    const List<std::shared_ptr<MenuEntry>>* entries = screen->menuEntryList();
    // With five entries, indices 1 to 4 are accepted, while 0, 5 and negative ones give none. The
    // list is tested before Count() is asked.
    if (index <= 0 || !entries || entries->is_null() || index >= entries->Count()) return nullptr;
    // Borrowed from the list's shared pointer, so use it at once and don't keep it.
    return (*entries)[index].get();
}

std::shared_ptr<SpriteData> set_sprite(AssetRef_s<SpriteData>& reference)
{
    return reference.IsNull() ? nullptr : reference.get();
}

// The current menu entry's values; nothing for the others.
std::optional<String> entry_text(GuiValueEnum value)
{
    // May be null. The cases below then answer with a null String instead of nullopt, which marks
    // the value as handled and stops screen_text from searching further.
    const MenuEntry* entry = gui_context::get_MenuEntry();
    switch (value) {
    case GuiValueEnum::menuEntryText:
        return entry ? entry->text : String();
    case GuiValueEnum::menuEntryDebugText:
        return entry ? entry->DebugText() : String();
    case GuiValueEnum::menuEntryOption:
        return entry ? entry->OptionText() : String();
    case GuiValueEnum::optionSelectorText:
        // An entry without an integer option text must still give a String here; passing its empty
        // optional on would read as "not an entry value".
        return entry ? entry->integer_option_text().value_or(String()) : String();
    case GuiValueEnum::selectedMoveEntryText: {
        const MenuEntry* move = move_entry();
        return move ? move->text : String();
    }
    case GuiValueEnum::selectedMoveEntryTextExtra: {
        const MenuEntry* move = move_entry();
        // A missing move and user data that yields no String both end in a null text.
        const std::shared_ptr<String> extra = move ? move->user_data_as<String>() : nullptr;
        return extra ? *extra : String();
    }
    default:
        return std::nullopt;
    }
}

String debug_text()
{
    const GuiScreen* top = guiProgramLinks.topScreen();
    // No screen gives an empty text without brackets, whereas a screen with an empty debug text
    // gives "[]".
    if (!top) return String("");
    return String("[" + std::string(top->debugText.view_or_empty()) + "]");
}

// The background behind the main-menu stack, counted from -1 (none).
float menu_background()
{
    const GuiScreen* top = guiProgramLinks.topMenuStackScreen();
    // Screen ids count from 1 and the result from 0: id 1 gives 0, id 3 gives 2, and id 0 gives
    // -1, the same as no screen.
    return top ? static_cast<float>(top->MainMenuBackgroundId() - 1) : -1.0f;
}

// A popup on the pause stack during a game, else on the main-menu stack.
bool menu_hidden_by_popup()
{
    // Any screen on the pause stack decides alone. If it is not a popup the answer is false, even
    // when the main-menu stack has a popup on top.
    if (const GuiScreen* pause = guiProgramLinks.topPauseStackScreen()) return pause->isPopup;
    const GuiScreen* top = guiProgramLinks.topMenuStackScreen();
    return top && top->isPopup;
}

}  // namespace

// Asks the entry values first, then the screen's texts, then the remaining cases. Nullopt means
// that the value has no text here, which differs from a known value whose text is currently empty.
std::optional<String> screen_text(GuiValueEnum value)
{
    // Tests whether there is an answer, not whether it has characters, so an empty entry text also
    // ends the search.
    if (auto text = entry_text(value)) return text;
    if (is_screen_text(value)) {
        const String* field = screen_field(value);
        return field ? *field : String();  // none without a screen
    }
    switch (value) {
    case GuiValueEnum::messageBoxText:
        return gui_context::messageBoxText;
    case GuiValueEnum::loadingScreenMessage:
        return main_::get_string(String(gui_context::isLoadingWaitingForOtherPlayers ? "LOADING_WAIT" : "LOADING_LOAD"));
    case GuiValueEnum::debugText:
        return debug_text();
    case GuiValueEnum::buildVersionNumber:
        return String(utils::get_version_identifier("\n", std::nullopt));
    default:
        return std::nullopt;
    }
}

// A value can have both a text and a number: menuEntryOption gives the option's wording in
// entry_text and its index here.
std::optional<float> screen_cursor(GuiValueEnum value)
{
    const MenuEntry* entry = gui_context::get_MenuEntry();
    switch (value) {
    case GuiValueEnum::menuEntryIndex:
        // Read straight from the context, so it is answered even when there is no current entry;
        // the two option values fall back to 0 instead.
        return static_cast<float>(gui_context::menuEntryId);
    case GuiValueEnum::menuEntryOption:
        return static_cast<float>(entry ? entry->ValueIndex() : 0);
    case GuiValueEnum::menuEntryOptionType:
        return static_cast<float>(entry ? entry->option_type() : 0);
    case GuiValueEnum::screenTime:
        return guiProgramLinks.menuMainAnimationCursor();
    case GuiValueEnum::menuBackground:
        return menu_background();
    default:
        return std::nullopt;
    }
}

std::shared_ptr<SpriteData> screen_sprite(GuiValueEnum value)
{
    // Handled before the current entry is required, because the move comes from the screen's list
    // and may exist without one.
    if (value == GuiValueEnum::selectedMoveEntrySprite) {
        MenuEntry* move = move_entry();
        return move ? set_sprite(move->sprite) : nullptr;
    }
    MenuEntry* entry = gui_context::get_MenuEntry();
    if (!entry) return nullptr;
    if (value == GuiValueEnum::menuEntrySprite) return set_sprite(entry->sprite);
    if (value == GuiValueEnum::menuEntrySprite2) return set_sprite(entry->sprite2);
    return nullptr;
}

std::optional<bool> screen_truth(GuiValueEnum value)
{
    if (value == GuiValueEnum::isMenuHiddenByPopup) return menu_hidden_by_popup();
    if (value == GuiValueEnum::isMenuEntryHighlighted) {
        const MenuEntry* entry = gui_context::get_MenuEntry();
        // Without an entry this known value is false, not nullopt.
        return entry && entry->isHilighted;
    }
    if (!is_button_hint(value)) return std::nullopt;
    const String* label = screen_field(value);
    // A hint counts as present when its label is not null; without a screen it is false.
    return label && !label->is_null();
}

}  // namespace gui_values
