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
// One run of the per-frame store service (at shutdown).
void run_store_service();
// One run of the per-frame store service (callbacks and packets).
void run_store_service();

}  // namespace online
