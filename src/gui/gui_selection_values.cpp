// The character selection's portraits and the input configuration screens:
// which entry waits for a new button or key, the button an entry holds and
// whether the player's pad is connected.
#include "gui/gui_component_sources.h"
#include "gui/gui_context.h"
#include "gui/gui_program_links.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_sources.h"
#include "gui/gui_value_tables.h"
#include "gui/menu_entry.h"
#include "platform/input.h"

#include <typeinfo>

namespace gui_values {

namespace {

// The current entry when it is exactly a pad-button selector.
const SelectorMenuEntry<GamePadButtonEnum>* button_entry()
{
    const MenuEntry* entry = gui_context::get_MenuEntry();
    if (!entry || typeid(*entry) != typeid(SelectorMenuEntry<GamePadButtonEnum>)) return nullptr;
    return static_cast<const SelectorMenuEntry<GamePadButtonEnum>*>(entry);
}

std::shared_ptr<SpriteData> selection_portrait()
{
    const GuiScreen* screen = gui_context::gameScreen;
    if (!screen || !screen->is_character_selection_screen()) return nullptr;
    const auto playable = gui_sources::playable_clamped(gui_context::menuEntryId);
    return playable ? playable->portraitRef.get() : nullptr;
}

}  // namespace

std::optional<float> selection_cursor(GuiValueEnum value)
{
    if (value != GuiValueEnum::currentInputButton) return std::nullopt;
    const SelectorMenuEntry<GamePadButtonEnum>* entry = button_entry();
    return entry ? static_cast<float>(entry->Value()) : 0.0f;
}

std::optional<bool> selection_truth(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::isWaitingForInput: {
        const GuiScreen* top = guiProgramLinks.topScreen();
        return top && top->is_waiting_for_input(gui_context::playerId, gui_context::get_MenuEntry(), gui_context::menuEntryId);
    }
    case GuiValueEnum::isPadConnected:
        return input::is_controller_connected(gui_context::playerId);
    default:
        return std::nullopt;
    }
}

std::shared_ptr<SpriteData> selection_sprite(GuiValueEnum value)
{
    switch (value) {
    case GuiValueEnum::characterSelectionPortrait:
        return selection_portrait();
    case GuiValueEnum::characterSelectionSprite:
        return gui_context::characterSelectSpriteRef.get();
    default:
        return nullptr;
    }
}

}  // namespace gui_values
