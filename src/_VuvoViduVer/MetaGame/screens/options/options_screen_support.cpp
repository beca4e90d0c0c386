/*
 * Small helpers shared by the options screens. Those that touch the layout look nodes up by name
 * and skip the ones not found, and the root content is read only once it is loaded, so a screen
 * can also be built before that.
 */
#include "_VuvoViduVer/MetaGame/screens/options/options_screen_support.h"

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "_VuvoViduVer/MetaGame/shell/program_state.h"
#include "gui/gui_node_instance.h"
#include "platform/main_text.h"
#include "schema/main_root_content.h"

namespace program {

String option_text(const char* key)
{
    return main_::get_string(String(key));
}

void use_options_look(GameScreen& screen)
{
    if (GameScreen::root_content_loaded()) screen.guiDataRef = main_::get_Globals()->guiMainSub;
    screen.mainMenuBackground = MainMenuBackgroundEnum::option;
}

bool opened_during_game()
{
    return !pauseMenu.IsEmpty();
}

void show_game_through_menu(const GameScreen& screen, bool gameShowsThrough)
{
    for (const char* name : {"SUB_MENU", "MAIN_MENU", "BG_GRADIENT"})
        if (GuiNodeInstance* node = screen.find_gui_node(name)) node->_isHidden = gameShowsThrough;
    // This background is the counterpart of the three above and gets the opposite state, so one of
    // the two looks is in force.
    if (GuiNodeInstance* node = screen.find_gui_node("BG_GRADIENT_BIDI")) node->_isHidden = !gameShowsThrough;
}

bool cursor_on(const MenuScreen& screen, const String& text)
{
    // The comparison is on the shown text, so two entries with the same text cannot be told apart;
    // no entry under the cursor gives false.
    const MenuEntry* entry = screen.entry_at(screen.get_selected_menu_entry_id(-1));
    return entry && entry->text.view_or_empty() == text.view_or_empty();
}

}  // namespace program
