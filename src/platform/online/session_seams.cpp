/*
 * Does nothing for three of the session calls; IsConnecting passes on the lobby layer's answer.
 */
#include "platform/online/session_seams.h"

#include "platform/store_lobbies.h"

namespace online {

void broadcast_all_player_slots() {}

bool IsConnecting()
{
    return platform::LobbyIsConnecting();
}

void on_lobby_left() {}

void run_store_service() {}

}  // namespace online
