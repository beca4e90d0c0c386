#pragma once
// LobbyId_s: a store lobby (0 is the empty id). Equality and the hash look at
// the id alone; the cached list entry (`steamLobby`) is neither persisted,
// copied by the record model nor compared. Persisted as field 1 `innerId`.
//
// The entry, its name, limit and count come from the store's last lobby
// list; get_metadata from the metadata the lobby callbacks kept
// (platform::lobbyDataByLobbyId, keys lower-cased). Main thread.

#include "core/record.h"
#include "store/store_client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct LobbyId_s {
    uint64_t innerId = 0;
    // The entry of the last lobby list with this id, looked up on first use.
    mutable std::shared_ptr<const platform::StoreLobbyListing> steamLobby;

    LobbyId_s() = default;
    explicit LobbyId_s(uint64_t id) : innerId(id) {}

    bool IsNull() const { return innerId == 0; }
    bool operator==(const LobbyId_s& other) const { return innerId == other.innerId; }
    int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(innerId) ^ static_cast<uint32_t>(innerId >> 32)); }
    std::string ToString() const { return std::to_string(innerId); }

    // The cached entry while its id still matches, else the current list's
    // entry with this id (then cached), else null.
    std::shared_ptr<const platform::StoreLobbyListing> SteamLobby() const;
    std::string Name() const;
    int32_t MaxMembers() const;
    int32_t MemberCount() const;
    // Empty without a store client, for an unknown lobby or an absent key.
    std::string get_metadata(const std::string& key) const;
};
KEX_STRUCT(LobbyId_s,
    KEX_FIELD(1, innerId))

template <>
struct std::hash<LobbyId_s> {
    size_t operator()(const LobbyId_s& lobby) const noexcept { return std::hash<uint64_t>{}(lobby.innerId); }
};
