/*
 * Gives the replicated meta-game state a fresh main-menu record instead of editing the current
 * one, and does so only on the master.
 */
#include "_VuvoViduVer/MetaGame/menus/menu_publication.h"

#include "platform/online/global_state.h"
#include "platform/online/player_slots.h"
#include "schema/meta_game_global_state.h"

namespace program {

void publish_submenu(::MenuScreen::SubmenuEnum current)
{
    if (!online::IsMaster()) return;
    auto menu = std::make_shared<MetaGameGlobalState::Menu::MainMenu>();
    menu->current = current;
    online::GlobalState()->set_MenuAndIncMenuId(std::move(menu));
}

}  // namespace program
