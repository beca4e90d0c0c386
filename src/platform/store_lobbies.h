#pragma once
// platform: lobbies and invitations. One process-wide lobby state
// (globalLobbyState) that these calls, the store callbacks and the per-frame
// lobby check move; the online session polls and resets it.
//
// Host side, browsing and members answer as offline while not connected;
// leave_lobby sets the state to offline first; start_friend_invite and
// LobbyId_s::get_metadata need only a client. Main thread only.

#include "platform/lobby_id.h"
#include "schema/global_lobby_state_enum.h"
#include "schema/online_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

extern GlobalLobbyStateEnum globalLobbyState;
// The metadata written into the host lobby once the store reports it created.
extern MetadataPairs hostLobbyMetadata;
// Each listed or current lobby's metadata, keys lower-cased.
extern std::map<uint64_t, std::map<std::string, std::string>> lobbyDataByLobbyId;

inline GlobalLobbyStateEnum GlobalLobbyState() { return globalLobbyState; }
bool LobbyIsConnecting();

// Only while connected and offline: leaves any lobby, keeps the metadata and
// asks for a lobby of count + 1 members (state connectingAsHost).
void start_create_host_lobby(int32_t count, LobbyTypeEnum type, const MetadataPairs& metadata);
// As host: the member limit becomes the member count.
void close_host_lobby();
bool is_host_lobby_closed();
// The current lobby's members in the store's order, empty ids left out.
std::vector<MachineId_s> get_host_lobby_members();

void start_join_lobby(const LobbyId_s& lobby);
void leave_lobby();
// The client's current lobby (empty without a client or lobby).
LobbyId_s get_current_lobby();

// A query for this application's lobbies ("appid") with each filter.
void start_refresh_lobby_list(const MetadataPairs& filters, int32_t maxResults);
bool refresh_lobby_list_is_finished();
int32_t get_joinable_lobby_count();
LobbyId_s get_joinable_lobby(int32_t index);

void start_friend_invite();
// The first connected pad 0 to 3, else 4 (the keyboard).
int32_t controller_id_that_accepted_lobby_invite();
int32_t controller_id_that_started_play_together();
// Whether pad 0 to 3 is connected; the input layer installs its answer
// (without it no pad is).
extern std::function<bool(int32_t pad)> padIsConnected;

void log_lobby_properties();

// Keeps the metadata (keys lower-cased) under the lobby's id, replacing what
// was kept.
void store_lobby_metadata(uint64_t lobby, const MetadataPairs& metadata);

}  // namespace platform
