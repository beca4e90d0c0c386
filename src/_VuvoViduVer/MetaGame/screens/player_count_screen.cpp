/*
 * Turns presses on five input sources into local players and then opens the next screen.
 * Construction clears old slot state through init, so handle_input starts with the opening source
 * as the one local player, or with none on a client. Each turn settles joins and leaves first and
 * only then reads the opening source's cancel and select.
 */
#include "_VuvoViduVer/MetaGame/screens/player_count_screen.h"

#include "_VuvoViduVer/MetaGame/screens/menu_destination_screens.h"
#include "_VuvoViduVer/MetaGame/screens/mode_screens.h"
#include "gui/gui_context.h"
#include "platform/input.h"
#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "platform/store_services.h"
#include "schema/main_root_content.h"

namespace program {

PlayerCountScreen::PlayerCountScreen(int32_t controllerId) : MenuScreen(String("NUMBER OF PLAYERS"), String())
{
    if (root_content_loaded()) guiDataRef = main_::get_Globals()->playerCountScreenGui;
    masterControllerId = controllerId;
    init(controllerId);
}

void PlayerCountScreen::init(int32_t controllerId)
{
    gui_context::onlinePlayerCount = 0;
    gui_context::playerSlotContext.reset();
    online::unasign_all_local_controllers();
    // Must follow the unassign call above, which would otherwise drop this assignment again.
    if (online::GlobalMode() != online::GlobalModeEnum::client) online::master_assign_local_controller_to_first_player(controllerId);
}

void PlayerCountScreen::handle_input()
{
    bool changed = false;
    for (int32_t source = 0; source < 5; ++source) {
        if (input::is_just_pressed(source, ActionEnum::select) && !online::is_local_controller_to_master_assigned(source)) {
            online::assign_controller_to_new_local_player(source);
            changed = true;
        }
        // Player 0's cancel is excluded here, so it cannot drop its own slot and is left to the
        // check after the loop.
        if (input::is_just_pressed(source, ActionEnum::cancel) && online::is_local_controller_to_master_assigned(source) &&
            online::get_local_player_id(source) != 0) {
            online::unassign_local_controller(source);
            changed = true;
        }
    }
    if (input::is_just_pressed(masterControllerId, ActionEnum::cancel)) {
        // A join or leave by any source blocks this select for the turn, so the press that assigns
        // the opening source does not also leave the screen.
        on_cancel();
    } else if (!changed && input::is_just_pressed(masterControllerId, ActionEnum::select)) {
        if (platform::online_service_is_connected() && gui_context::isJoinScreenPath)
            program::get_ScreenManager().add_screen(std::make_shared<LobbyJoinScreen>(masterControllerId));
        else
            program::get_ScreenManager().add_screen(std::make_shared<CharacterSelectionScreen>(0));
    }
    gui_context::onlinePlayerCount = std::min(gui_context::onlinePlayerCount, online::GlobalState()->PlayerCount() - 1);
}

}  // namespace program
