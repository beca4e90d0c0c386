/*
 * Builds the video menu, binding its settings straight to config, and ties the display to the
 * luminosity entry: while the cursor is on it the GAMMA node is shown, and during a game
 * get_ForceNoMenuBlur also returns true.
 */
#include "_VuvoViduVer/MetaGame/screens/options/graphics_options_screen.h"

#include "_VuvoViduVer/MetaGame/screens/options/advanced_graphics_options_screen.h"
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"
#include "framework/xna_host.h"
#include "gui/gui_node_instance.h"
#include "schema/configuration.h"

namespace program {

GraphicsOptionsScreen::GraphicsOptionsScreen() : MenuScreen(String("OPTIONS"), String("VIDEO"))
{
    use_options_look(*this);
    // Kept in a member because cursor_on is later given this text to recognise the entry, so the
    // entry below must be made with the same string.
    luminosityText = option_text("VIDEO_LUMINOSITY");
    add_menu_entry_enum<Configuration::ScreenShakeEnum>(option_text("VIDEO_SHAKE"), config, "screenShake", 0, nullptr);
    add_menu_entry_percentage(luminosityText, config, "gammaCorrection", 10, 0, 200, 0);
    add_menu_entry_checkbox(option_text("VIDEO_FULLSCREEN"), config, "isFullScreen", 0).valueChangedDelegate =
        [](const bool& value) { xna::set_full_screen(value); };
    add_menu_entry_enum<GamePadDisplayTypeEnum>(option_text("VIDEO_BTN_ICONS"), config, "gamePadDisplayType", 0, nullptr);
    add_menu_entry_add_screen<AdvancedGraphicsOptionsScreen>(option_text("VIDEO_ADVANCED"), 0, nullptr);
}

bool GraphicsOptionsScreen::get_ForceNoMenuBlur()
{
    return opened_during_game() && cursor_on(*this, luminosityText);
}

void GraphicsOptionsScreen::update_gui()
{
    GameScreen::update_gui();
    show_game_through_menu(*this, get_ForceNoMenuBlur());
    // Depends on the cursor alone, so the node also appears when the screen was not opened during
    // a game.
    if (GuiNodeInstance* gamma = find_gui_node("GAMMA")) gamma->_isHidden = !cursor_on(*this, luminosityText);
}

}  // namespace program
