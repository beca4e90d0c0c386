#include "_VuvoViduVer/MetaGame/gui_program_links_install.h"

#include "_VuvoViduVer/MetaGame/mode_screens.h"
#include "_VuvoViduVer/MetaGame/program_state.h"
#include "_VuvoViduVer/MetaGame/screen_manager.h"
#include "gui/gui_program_links.h"

namespace program {

GuiScreen* gui_top_screen()
{
    return get_ScreenManager().TopScreen().get();
}

GuiScreen* gui_character_selection_screen()
{
    for (const auto& screen : get_ScreenManager().screenList)
        if (auto* selection = dynamic_cast<CharacterSelectionScreen*>(screen.get())) return selection;
    return nullptr;
}

bool gui_paused()
{
    return !pauseMenu.IsEmpty();
}

bool gui_demo_forces_two_players()
{
    return demoConfig.forceOffline2p && !demoConfig.forceOffline4p;
}

void install_gui_program_links()
{
    guiProgramLinks = GuiProgramLinks{gui_top_screen, gui_character_selection_screen, gui_paused,
                                      gui_demo_forces_two_players};
}

}  // namespace program
