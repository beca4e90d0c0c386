/*
 * Creates, joins, lists and leaves store lobbies on behalf of the game. Calls here start an
 * operation and set globalLobbyState to a connecting value; the outcome arrives later through the
 * store callbacks, which share that state, hostLobbyMetadata and lobbyDataByLobbyId. Most
 * functions go through connected_client() and do nothing, or return an empty answer, while the
 * service is disconnected.
 */
#include "platform/store_lobbies.h"

#include "core/utils_log.h"
#include "core/utils_text.h"
#include "platform/store_services.h"

namespace platform {

GlobalLobbyStateEnum globalLobbyState = GlobalLobbyStateEnum::offline;
MetadataPairs hostLobbyMetadata;
// Outer key: lobby id. Inner keys are lower case, so look them up in lower case.
std::map<uint64_t, std::map<std::string, std::string>> lobbyDataByLobbyId;
std::function<bool(int32_t pad)> padIsConnected;

namespace {

void log_online(const std::string& message, utils::LogImportanceEnum importance = utils::LogImportanceEnum::info)
{
    utils::log_write_line("online", message, importance);
}

// The client while connected, else null.
StoreClient* connected_client() { return online_service_is_connected() ? store_client() : nullptr; }

int32_t first_connected_pad_or_keyboard()
{
    for (int32_t pad = 0; pad < 4; ++pad)
        if (padIsConnected && padIsConnected(pad)) return pad;
    // 4, one past the last pad index, stands for the keyboard; it is also the answer while
    // padIsConnected is unset.
    return 4;
}

}  // namespace

bool LobbyIsConnecting()
{
    return globalLobbyState == GlobalLobbyStateEnum::connectingAsHost ||
           globalLobbyState == GlobalLobbyStateEnum::connectingAsClient;
}

void start_create_host_lobby(int32_t count, LobbyTypeEnum type, const MetadataPairs& metadata)
{
    StoreClient* client = connected_client();
    // Hosting starts only from offline, so a second call while connecting or hosting changes
    // nothing.
    if (!client || globalLobbyState != GlobalLobbyStateEnum::offline) return;
    if (client->current_lobby() != 0) client->leave_lobby();
    // Kept before the lobby is requested, because on_lobby_created sends these pairs once it
    // exists.
    hostLobbyMetadata = metadata;
    // Set before create_lobby, so that a failure reported during that call is not overwritten by
    // the connecting state.
    globalLobbyState = GlobalLobbyStateEnum::connectingAsHost;
    // The limit is one above count: a count of 3 asks for 4 places.
    client->create_lobby(type, count + 1);
}

void close_host_lobby()
{
    StoreClient* client = connected_client();
    if (!client || globalLobbyState != GlobalLobbyStateEnum::host) return;
    // Closing lowers the limit to the present member count: with 3 members in a lobby for 8, the
    // limit becomes 3 and no place is free.
    client->set_lobby_member_limit(client->lobby_member_count());
}

bool is_host_lobby_closed()
{
    const StoreClient* client = connected_client();
    if (!client || globalLobbyState != GlobalLobbyStateEnum::host) return false;
    // Compares counts and keeps no flag, so a lobby that filled up by itself also reads as closed,
    // and one that a member leaves reads as open again.
    return client->lobby_member_limit() == client->lobby_member_count();
}

std::vector<MachineId_s> get_host_lobby_members()
{
    std::vector<MachineId_s> members;
    const StoreClient* client = connected_client();
    if (!client) return members;
    for (const uint64_t member : client->lobby_members())
        if (member != 0) members.push_back({member});
    return members;
}

void start_join_lobby(const LobbyId_s& lobby)
{
    log_online("start join lobby " + lobby.ToString());
    // Refusing here keeps a second join from replacing the attempt under way.
    if (LobbyIsConnecting()) {
        log_online("called start join lobby " + lobby.ToString() + " while lobby was connecting",
                   utils::LogImportanceEnum::warning);
        return;
    }
    globalLobbyState = GlobalLobbyStateEnum::connectingAsClient;
    if (StoreClient* client = store_client()) client->join_lobby(lobby.innerId);
}

void leave_lobby()
{
    // Reset before the checks, so the state goes offline even with no connected client or no lobby
    // to leave.
    globalLobbyState = GlobalLobbyStateEnum::offline;
    StoreClient* client = connected_client();
    if (!client || client->current_lobby() == 0) return;
    log_online("platform leave lobby called");
    client->leave_lobby();
}

LobbyId_s get_current_lobby()
{
    // What the client reports, also while logged off: the per-frame lobby
    // check leaves such a lobby.
    const StoreClient* client = store_client();
    return LobbyId_s(client ? client->current_lobby() : 0);
}

void start_refresh_lobby_list(const MetadataPairs& filters, int32_t maxResults)
{
    StoreClient* client = connected_client();
    if (!client) return;
    MetadataPairs query{{"appid", std::to_string(gameAppId)}};
    for (const auto& filter : filters) {
        // A caller's filter with a key already in the query replaces its value, "appid" included,
        // so each key is sent once and the last value wins.
        auto same = std::find_if(query.begin(), query.end(), [&](const auto& pair) { return pair.first == filter.first; });
        if (same != query.end()) same->second = filter.second;
        else query.push_back(filter);
    }
    log_online("start refresh lobby list ");
    client->request_lobby_list(query, maxResults);
}

bool refresh_lobby_list_is_finished()
{
    const StoreClient* client = connected_client();
    // Without a connection the list counts as finished, so a caller waiting for it does not wait
    // forever.
    return !client || client->lobby_list_finished();
}

int32_t get_joinable_lobby_count()
{
    const StoreClient* client = connected_client();
    return client ? static_cast<int32_t>(client->listed_lobbies().size()) : 0;
}

LobbyId_s get_joinable_lobby(int32_t index)
{
    const StoreClient* client = connected_client();
    // An index out of range, or any index while disconnected, gives an empty id.
    if (!client || index < 0 || index >= get_joinable_lobby_count()) return {};
    const auto& listing = client->listed_lobbies()[static_cast<size_t>(index)];
    LobbyId_s id(listing->id);
    // The listing travels with the id, so its holder can still read it after the client's list
    // changes.
    id.steamLobby = listing;
    return id;
}

void start_friend_invite()
{
    if (StoreClient* client = store_client()) client->open_invite_overlay(client->current_lobby());
}

int32_t controller_id_that_accepted_lobby_invite() { return first_connected_pad_or_keyboard(); }

int32_t controller_id_that_started_play_together() { return first_connected_pad_or_keyboard(); }

void log_lobby_properties()
{
    const StoreClient* client = store_client();
    if (!client) return;
    // Any type other than publicLobby is logged as private.
    log_online("Lobby Type: " + std::string(client->lobby_type() == LobbyTypeEnum::publicLobby ? "Public" : "Private") +
               ", Owner: " + std::to_string(client->lobby_owner()) + ", Members " +
               std::to_string(client->lobby_member_count()) + "/" + std::to_string(client->lobby_member_limit()));
}

void store_lobby_metadata(uint64_t lobby, const MetadataPairs& metadata)
{
    auto& kept = lobbyDataByLobbyId[lobby];
    // The new pairs replace the old set whole, so keys the lobby no longer has disappear.
    kept.clear();
    // Keys that differ only in case fall together, and the later pair wins.
    for (const auto& [key, value] : metadata) kept[utils::to_lower(key)] = value;
}

}  // namespace platform
