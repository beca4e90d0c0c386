#pragma once
// The calls of the slot layer into the session's message protocol
// (online_messaging.cpp implements them). Main thread only.

namespace online {

// Sends the slot table to every peer machine (reliably).
void broadcast_all_player_slots();
// A lobby connection is being made (the store's or the join handshake).
bool IsConnecting();
// The session's own state of a left lobby: no frame sent, no join under way.
void on_lobby_left();

}  // namespace online
