/*
 * Runs a countdown inside handle_input: the constructor picks layout and music, and each call
 * advances timer, which also drives the animation cursor, until the screen removes itself and then
 * resets the game.
 */
#include "_VuvoViduVer/MetaGame/screens/demo_end_screen.h"

#include "_VuvoViduVer/MetaGame/shell/program_session.h"
#include "platform/audio.h"
#include "schema/main_root_content.h"

namespace program {

DemoEndScreen::DemoEndScreen()
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->campaignEndScreenGui;
    audio::set_state_group_state("Musics/Kex2/kex2_stageclear", true);
}

void DemoEndScreen::handle_input()
{
    if (++timer <= duration) return;
    const std::shared_ptr<GameScreen> self = shared_from_this();  // kept while it leaves the stack
    remove_self();
    reset_game(false, true, false, false);
}

}  // namespace program
