/*
 * Turns store events into log lines, lobby state changes and stored metadata, and passes packets
 * and avatars on. The only state set here is offline, after a failed create or join or an accepted
 * invite. Several callbacks use store_client() without a null test, so a client must be in place
 * whenever they can be called.
 */
#include "platform/store_callbacks.h"

#include "core/utils_log.h"
#include "platform/store_lobbies.h"
#include "platform/store_profiles.h"
#include "platform/store_services.h"

namespace platform {

namespace {

void log_online(const std::string& message) { utils::log_write_line("online", message, utils::LogImportanceEnum::info); }

}  // namespace

const char* to_text(LobbyMemberChange change)
{
    switch (change) {
    case LobbyMemberChange::entered: return "entered";
    case LobbyMemberChange::left: return "left";
    case LobbyMemberChange::disconnected: return "disconnected";
    case LobbyMemberChange::kicked: return "kicked";
    case LobbyMemberChange::banned: return "banned";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown";
}

void StoreCallbacks::on_lobby_created(bool success, uint64_t lobby)
{
    if (!success) {
        globalLobbyState = GlobalLobbyStateEnum::offline;
        log_online("lobby created callback (failed)");
        return;
    }
    log_online("lobby created callback (success): " + std::to_string(lobby));
    log_lobby_properties();
    // start_create_host_lobby left these pairs in hostLobbyMetadata; they can be sent only now
    // that the lobby exists.
    for (const auto& [key, value] : hostLobbyMetadata) store_client()->set_lobby_data(key, value);
}

void StoreCallbacks::on_lobby_joined(bool success, uint64_t lobby)
{
    if (success) {
        // Success logs the client's current lobby, while failure logs the id passed in.
        log_online("Lobby joined callback (success): " + std::to_string(store_client()->current_lobby()));
        log_lobby_properties();
        return;
    }
    log_online("Lobby joined callback (failed): " + std::to_string(lobby));
    globalLobbyState = GlobalLobbyStateEnum::offline;
}

void StoreCallbacks::on_lobby_data_updated(uint64_t /*lobby*/)
{
    const StoreClient* client = store_client();
    // The lobby argument is ignored: the data read is that of the client's current lobby, and 0
    // means there is none to store.
    if (client->current_lobby() != 0) store_lobby_metadata(client->current_lobby(), client->lobby_data());
}

void StoreCallbacks::on_lobby_list_updated(int32_t lobbyCount)
{
    log_online("joinable lobbies updated: " + std::to_string(lobbyCount) + " lobbie(s)");
    // Each listing's metadata replaces what was kept under its id, so lobbyDataByLobbyId also
    // covers lobbies the user has not joined.
    for (const auto& listing : store_client()->listed_lobbies()) store_lobby_metadata(listing->id, listing->metadata);
}

void StoreCallbacks::on_join_requested(uint64_t lobby)
{
    log_online("accepted invite to lobby " + std::to_string(lobby));
    // Going offline ends any connecting state, which would make start_join_lobby refuse the join.
    globalLobbyState = GlobalLobbyStateEnum::offline;
}

void StoreCallbacks::on_user_invited(uint64_t lobby, uint64_t user)
{
    log_online("sending invite to user " + std::to_string(user) + " for lobby " + std::to_string(lobby));
}

void StoreCallbacks::on_lobby_member_changed(LobbyMemberChange change, uint64_t initiator, uint64_t affected)
{
    log_online("lobby: user " + std::to_string(initiator) + " initiated " + to_text(change) + ", user " +
               std::to_string(affected) + " was affected.");
}

bool StoreCallbacks::on_connection_request(uint64_t user)
{
    log_online("incoming connection from: " + std::to_string(user));
    store_client()->accept_connection(user);
    return true;
}

void StoreCallbacks::on_connection_failed(uint64_t user, int32_t /*error*/)
{
    log_online("Connection failed with: " + std::to_string(user));
}

void StoreCallbacks::on_packet(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel)
{
    // With no handler set, the packet is dropped.
    if (p2pDataReceivedHandler) p2pDataReceivedHandler(sender, bytes, channel);
}

void StoreCallbacks::on_avatar(uint64_t user, const AvatarImage* image) { on_avatar_loaded(MachineId_s{user}, image); }

}  // namespace platform
