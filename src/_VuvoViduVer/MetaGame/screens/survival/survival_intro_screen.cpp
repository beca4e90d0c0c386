/*
 * Shows the splash until the master presses select on any controller, then takes itself off the
 * stack and puts the survival menu there. The base class handles its input first on each turn, and
 * the music call is repeated every turn, whether or not select was pressed.
 */
#include "_VuvoViduVer/MetaGame/screens/survival/survival_intro_screen.h"

#include "_VuvoViduVer/MetaGame/menus/menu_feedback.h"
#include "_VuvoViduVer/MetaGame/shell/shell_links.h"
#include "_VuvoViduVer/MetaGame/screens/survival/survival_screen.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "schema/main_root_content.h"

namespace program {

SurvivalIntroScreen::SurvivalIntroScreen() : MenuScreen(String("SURVIVAL"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiSurvivalIntro;
    mainMenuBackground = MainMenuBackgroundEnum::survivalBlur;
    audio::set_music_manager_state("survival_menu", false, true);
}

void SurvivalIntroScreen::handle_input()
{
    MenuScreen::handle_input();
    audio::play_survival_music();
    if (!shell().is_master() || !input::is_just_pressed_on_any_controller(ActionEnum::select)) return;
    play_menu_feedback(&GlobalAssetsData::menuSelect);
    ScreenManager& stack = get_ScreenManager();
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    // The splash leaves before the menu is added, so the menu takes its place and does not lie on
    // top of it.
    stack.remove_screen(self);
    auto menu = std::make_shared<SurvivalScreen>();
    stack.add_screen(menu);
    menu->update_gui();
}

}  // namespace program
