#pragma once
// The loopback store's lobbies, shared by every copy of the game through the
// runtime folder: "<root>/lobbies/<id>/" holds "lobby" (owner, type, member
// limit, application id, metadata) and one "member-<user>" entry per member
// with its UDP port. A member's own process keeps its entry locked (flock)
// for as long as it is in the lobby, so an entry nobody holds belongs to a
// killed process and does not count. Changes happen under the folder's lock,
// each file written whole through a temporary and a rename.
//
// Files that do not read (corrupt, cut, oversized) are logged and ignored:
// such a lobby is never listed or joined, such an entry never a member. So
// is an entry whose contents name another user than its file name: each
// user has one entry, and the member limit counts the members so read. A
// user already a live member cannot join a second time.

#include "store/store_client.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::loopback {

inline constexpr size_t maxLobbyFileBytes = 64 * 1024;
inline constexpr size_t maxMemberFileBytes = 1024;
inline constexpr size_t maxMetadataKeyBytes = 255;
inline constexpr size_t maxMetadataValueBytes = 8192;
inline constexpr size_t maxMetadataCount = 64;

struct LobbyRecord {
    uint64_t owner = 0;
    LobbyTypeEnum type = LobbyTypeEnum::publicLobby;
    int32_t memberLimit = 0;
    uint32_t appId = 0;
    uint64_t nextJoinNumber = 0;
    MetadataPairs metadata;
};

struct MemberRecord {
    uint64_t user = 0;
    uint16_t port = 0;
    uint64_t joinNumber = 0;
};

// The member entry this process holds (and so keeps alive).
class HeldMemberEntry {
public:
    HeldMemberEntry() = default;
    ~HeldMemberEntry() { release(); }
    HeldMemberEntry(const HeldMemberEntry&) = delete;
    HeldMemberEntry& operator=(const HeldMemberEntry&) = delete;

    bool held() const { return _fd >= 0; }
    // Removes the entry and lets its lock go.
    void release();

private:
    friend class LobbyFolders;
    int _fd = -1;
    std::string _path;
};

enum class JoinResult { joined, missing, full, alreadyMember, failed };

class LobbyFolders {
public:
    explicit LobbyFolders(const std::string& runtimeFolder);

    // A new lobby with a random non-zero id, self its first member; 0 when it
    // could not be made.
    uint64_t create(LobbyRecord record, uint16_t port, uint64_t self, HeldMemberEntry& entry);
    JoinResult join(uint64_t lobby, uint16_t port, uint64_t self, HeldMemberEntry& entry);
    // Leaves: the entry goes; the next member becomes owner when self owned
    // it; a lobby left empty is removed.
    void leave(uint64_t lobby, uint64_t self, HeldMemberEntry& entry);

    std::optional<LobbyRecord> read(uint64_t lobby) const;
    // Changes the record under the lobby's lock and writes it; false when it
    // does not read, when change answers false (nothing is written) or when
    // the write fails.
    bool update(uint64_t lobby, const std::function<bool(LobbyRecord&)>& change);
    // Members whose process is alive, in join order.
    std::vector<MemberRecord> live_members(uint64_t lobby) const;
    std::vector<uint64_t> lobby_ids() const;
    // Removes a lobby whose members are all gone (one being made, which has
    // no "lobby" file yet, is left alone).
    void remove_if_abandoned(uint64_t lobby);

    static bool metadata_fits(const std::string& key, const std::string& value);
    // Whether the record's file stays within maxLobbyFileBytes, which every
    // copy reads: a record past it is never written, since no copy (its
    // owner's included) could read the lobby again.
    static bool fits_in_file(const LobbyRecord& record);

private:
    std::string folder_of(uint64_t lobby) const;
    bool write(uint64_t lobby, const LobbyRecord& record) const;
    bool add_entry(uint64_t lobby, const MemberRecord& member, HeldMemberEntry& entry) const;

    std::string _lobbies;
};

}  // namespace platform::loopback
