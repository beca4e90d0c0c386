/*
 * Chooses what a prompt shows for an action and finds the sprite for a pad button.
 * get_displayed_icon first settles the controller and whether to show a key or a button, then
 * fills one member of the icon from fixed faces or from the configured binding. get_button_sprite
 * separately maps a button to the artwork of the configured display type.
 */
#include "platform/input.h"

#include "schema/global_assets_data.h"
#include "platform/input_state.h"
#include "schema/main_root_content.h"
#include "platform/online/player_slots.h"
#include "schema/configuration.h"

#include <algorithm>

namespace input {

namespace {

using Button = GamePadButtonEnum;
using detail::is_gameplay_action;

// Needs an existing keyboard configuration, unlike key_binding, which tests for one. It passes the
// starMove key as the last argument where key_binding passes None.
KeyboardKeyEnum bound_key(ActionEnum action)
{
    const auto& config = *program::config->keyboardConfig;
    return detail::action_binding(config, action, config.starMove);
}

// Needs a configuration entry for this pad; the caller passes 0 in place of the keyboard's index.
Button bound_button(int32_t pad, ActionEnum action)
{
    const auto& config = *program::config->gamePadConfigArray[pad];
    return detail::action_binding(config, action, config.starMove);
}

}  // namespace

DisplayedButtonIcon_s get_displayed_icon(int32_t controller, ActionEnum action, ButtonDisplayEnum display)
{
    // Offline the main local player is the first slot, which has no
    // controller until someone joins (the main menu's own prompts): pad 0.
    if (controller < 0) controller = std::max(online::get_main_local_player_controller_id(), 0);
    // forceButton outranks everything, then forceKeyboard; otherwise the device used last decides.
    const bool keyboardFace = (LastPressWasKeyboard() || display == ButtonDisplayEnum::forceKeyboard) &&
                              display != ButtonDisplayEnum::forceButton;
    const int32_t pad = controller > 3 ? 0 : controller;
    const bool japanese = Configuration::JapaneseStyleMenuButtons();
    DisplayedButtonIcon_s icon;
    switch (action) {
    case ActionEnum::select:
        if (keyboardFace) icon.key = KeyboardKeyEnum::Enter;
        else icon.button = japanese ? Button::B_Circle_A_RightButton : Button::A_Cross_B_DownButton;
        break;
    case ActionEnum::cancel:
        if (keyboardFace) icon.key = KeyboardKeyEnum::Escape;
        else icon.button = japanese ? Button::A_Cross_B_DownButton : Button::B_Circle_A_RightButton;
        break;
    case ActionEnum::option1:
    case ActionEnum::option2:
    case ActionEnum::tabLeft:
    case ActionEnum::tabRight: {
        // Relies on option1, option2, tabLeft and tabRight having consecutive enum values. For
        // tabLeft the number is 2, giving key_func(3) or the third button, LB. Reordering the enum
        // would shift both faces.
        const int32_t number = static_cast<int32_t>(action) - static_cast<int32_t>(ActionEnum::option1);
        static constexpr Button buttons[] = {Button::X_Square_Y_LeftButton, Button::Y_Triangle_X_UpButton,
                                             Button::LB_L1_L, Button::RB_R1_R};
        if (keyboardFace) icon.key = detail::key_func(number + 1);
        else icon.button = buttons[number];
        break;
    }
    default:
        // Actions without a face here, such as the menu directions, leave the icon empty.
        if (!is_gameplay_action(action)) break;
        // The keyboard controller gets its key even under forceButton or after a pad press,
        // because it has no button binding of its own.
        if (keyboardFace || controller == keyboardController) icon.key = bound_key(action);
        else icon.button = bound_button(pad, action);
        break;
    }
    return icon;
}

AssetRef_s<SpriteData> get_button_sprite(GamePadButtonEnum button)
{
    const auto globals = main_::get_Globals();
    // Until the global assets are available the sprite is empty.
    if (!globals) return {};
    const GlobalAssetsData& g = *globals;
    // The enum values 1 to 9 must follow the order of the face arrays below; the check on the next
    // line keeps every other value out of them.
    const int32_t index = static_cast<int32_t>(button) - 1;
    if (index < 0 || index > 8) return {};
    switch (program::config->gamePadDisplayType) {
    case GamePadDisplayTypeEnum::Switch: {
        // The arrays go by position, not by letter: the bottom button comes first, which is B on
        // Switch and A in the default set. They hold pointers, so only the chosen reference is
        // copied on return.
        const AssetRef_s<SpriteData>* faces[] = {&g.guiButton_ns_B, &g.guiButton_ns_A, &g.guiButton_ns_Y,
                                                 &g.guiButton_ns_X, &g.guiButton_ns_L, &g.guiButton_ns_R,
                                                 &g.guiButton_ns_ZL, &g.guiButton_ns_ZR, &g.guiButton_ns_Plus};
        return *faces[index];
    }
    case GamePadDisplayTypeEnum::Playstation4: {
        const AssetRef_s<SpriteData>* faces[] = {&g.guiButton_ps_Cross, &g.guiButton_ps_Circle, &g.guiButton_ps_Square,
                                                 &g.guiButton_ps_Triangle, &g.guiButton_ps_L1, &g.guiButton_ps_R1,
                                                 &g.guiButton_ps_L2, &g.guiButton_ps_R2, &g.guiButton_ps_Options};
        return *faces[index];
    }
    // Any other display type falls back to the Xbox faces, so a sprite is still chosen.
    default: {
        const AssetRef_s<SpriteData>* faces[] = {&g.guiButton_xb_A, &g.guiButton_xb_B, &g.guiButton_xb_X,
                                                 &g.guiButton_xb_Y, &g.guiButton_xb_LB, &g.guiButton_xb_RB,
                                                 &g.guiButton_xb_LT, &g.guiButton_xb_RT, &g.guiButton_xb_Start};
        return *faces[index];
    }
    }
}

}  // namespace input
