#include "gui/gui_context.h"
#include "gui/gui_screen.h"
#include "gui/gui_value_tables.h"
#include "platform/main_text.h"

namespace gui_values {

namespace {

// The screen's text field a value shows, none for other values.
const String* screen_field(GuiValueEnum value)
{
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

bool is_button_hint(GuiValueEnum value)
{
    return value == GuiValueEnum::xMenuAction || value == GuiValueEnum::yMenuAction ||
           value == GuiValueEnum::aMenuAction || value == GuiValueEnum::bMenuAction;
}

}  // namespace

std::optional<String> screen_text(GuiValueEnum value)
{
    if (is_screen_text(value)) {
        const String* field = screen_field(value);
        return field ? *field : String();  // none without a screen
    }
    switch (value) {
    case GuiValueEnum::messageBoxText:
        return gui_context::messageBoxText;
    case GuiValueEnum::loadingScreenMessage:
        return main_::get_string(String(gui_context::isLoadingWaitingForOtherPlayers ? "LOADING_WAIT" : "LOADING_LOAD"));
    default:
        return std::nullopt;
    }
}

std::optional<float> screen_cursor(GuiValueEnum value)
{
    if (value == GuiValueEnum::menuEntryIndex) return static_cast<float>(gui_context::menuEntryId);
    return std::nullopt;
}

std::optional<bool> screen_truth(GuiValueEnum value)
{
    if (!is_button_hint(value)) return std::nullopt;
    const String* label = screen_field(value);
    return label && !label->is_null();
}

}  // namespace gui_values
