#pragma once
// Publishing which front-end screen the master shows, so that client
// machines can describe it: on the master only (offline, or the lobby host)
// the replicated meta-game state gets a new main-menu record with `current`
// (and `selected` main_menu), and its menu id grows by one. Elsewhere
// nothing happens.
//
// Main thread only.

#include "schema/menu_screen_submenu.h"

namespace program {

void publish_submenu(::MenuScreen::SubmenuEnum current);

}  // namespace program
