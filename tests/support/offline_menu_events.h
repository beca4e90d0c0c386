#pragma once
// The menu events the players' records gathered in the last tick, run and
// cleared for every assigned slot, as an offline session hands them over
// before the menus' next update.

#include "platform/online/player_slots.h"
#include "schema/player_user_data.h"

inline void hand_over_offline_menu_events()
{
    for (int32_t i = 0; i < online::maxPlayerCount; ++i) {
        const auto slot = online::get_player_slot(i);
        if (!slot->IsAssigned() || !slot->UserData()) continue;
        slot->UserData()->execute_events(i);
        slot->UserData()->clear_events();
    }
}
