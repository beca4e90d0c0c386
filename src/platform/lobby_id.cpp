/*
 * Answers questions about a store lobby from two separate sources: name, limit and count go
 * through SteamLobby(), which remembers the list entry it finds, while get_metadata reads the
 * callbacks' table and never touches that entry.
 */
#include "platform/lobby_id.h"

#include "platform/store_services.h"
#include "platform/store_lobbies.h"

std::shared_ptr<const platform::StoreLobbyListing> LobbyId_s::SteamLobby() const
{
    // The id is compared again because innerId is a public field and may change after an entry was
    // cached; a match answers without the store client.
    if (steamLobby && steamLobby->id == innerId) return steamLobby;
    const platform::StoreClient* client = platform::store_client();
    if (!client) return nullptr;
    for (const auto& listing : client->listed_lobbies()) {
        if (listing->id != innerId) continue;
        steamLobby = listing;
        return listing;
    }
    return nullptr;
}

std::string LobbyId_s::Name() const
{
    const auto lobby = SteamLobby();
    return lobby ? lobby->name : std::string();
}

int32_t LobbyId_s::MaxMembers() const
{
    const auto lobby = SteamLobby();
    return lobby ? lobby->memberLimit : 0;
}

int32_t LobbyId_s::MemberCount() const
{
    const auto lobby = SteamLobby();
    return lobby ? lobby->memberCount : 0;
}

std::string LobbyId_s::get_metadata(const std::string& key) const
{
    if (!platform::store_client()) return {};
    const auto lobby = platform::lobbyDataByLobbyId.find(innerId);
    if (lobby == platform::lobbyDataByLobbyId.end()) return {};
    const auto value = lobby->second.find(key);
    return value == lobby->second.end() ? std::string() : value->second;
}
