/*
 * Keeps a client's main-menu stack in step with the menu the host replicates. follow_host_menu
 * tests the current record against each menu type in turn and, on a match that the top screen does
 * not already show, builds the matching screen and hands it to set_client_main_menu_screen, which
 * replaces the whole stack.
 */
#include "_VuvoViduVer/MetaGame/screens/lobbies/client_menu_follow.h"

#include "_VuvoViduVer/MetaGame/screens/character_selection_screen.h"
#include "_VuvoViduVer/MetaGame/screens/cutscene_screen.h"
#include "_VuvoViduVer/MetaGame/screens/inter_stage_video_screen.h"
#include "_VuvoViduVer/MetaGame/screens/loading_screen.h"
#include "_VuvoViduVer/MetaGame/results/stage_summary_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_screen.h"
#include "_VuvoViduVer/MetaGame/screens/lobbies/wait_for_host_in_menus_screen.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "schema/run_kill_counts.h"

namespace program {

// isClient is set before the push because has_switched_to_menu reads it: an unmarked screen on top
// would count as not following, and the next call would build it again.
void set_client_main_menu_screen(std::shared_ptr<GameScreen> screen)
{
    mainMenu.remove_all_screens();
    screen->isClient = true;
    mainMenu.add_screen(std::move(screen));
}

// Can be called repeatedly: once the new screen is on top and accepts the record,
// has_switched_to_menu turns false and nothing is rebuilt. The static cast for the video name
// relies on the type test just before it.
void follow_host_menu()
{
    if (!online::IsClient() || online::IsInGameSession()) return;
    // The host empties its kill counts when it starts a run; a client never
    // starts one, so it empties its own where a new run is being set up.
    if (has_switched_to_menu<MetaGameGlobalState::Menu::MainMenu>()) {
        // Cleared only on the switch to this menu, not on every call, because the branch is
        // entered only then.
        killCountByCharacterDataPath.Clear();
        set_client_main_menu_screen(std::make_shared<WaitForHostInMenusScreen>());
    } else if (has_switched_to_menu<MetaGameGlobalState::Menu::CharacterSelection>()) {
        killCountByCharacterDataPath.Clear();
        set_client_main_menu_screen(std::make_shared<CharacterSelectionScreen>(-1));
    }
    else if (has_switched_to_menu<MetaGameGlobalState::Menu::Video>())
        set_client_main_menu_screen(std::make_shared<InterStageVideoScreen>(
            static_cast<const MetaGameGlobalState::Menu::Video&>(*online::GlobalState()->currentMenu).videoName, false));
    else if (has_switched_to_menu<MetaGameGlobalState::Menu::Cutscene>())
        set_client_main_menu_screen(std::make_shared<CutsceneScreen>());
    else if (has_switched_to_menu<MetaGameGlobalState::Menu::Loading>())
        set_client_main_menu_screen(std::make_shared<LoadingScreen>());
    else if (has_switched_to_menu<MetaGameGlobalState::Menu::StageSummary>())
        set_client_main_menu_screen(std::make_shared<StageSummaryScreen>());
    else if (has_switched_to_menu<MetaGameGlobalState::Menu::SurvivalResult>())
        set_client_main_menu_screen(std::make_shared<SurvivalResultScreen>());
}

}  // namespace program
