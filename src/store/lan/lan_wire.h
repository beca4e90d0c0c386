#pragma once
// What the LAN store puts on the wire, with bounded, checked readers: every
// reader answers nothing for input that is cut, oversized, of another kind
// or version, or whose counts are absurd, and never reads past its input.
//
// The lobby announcement: one UDP datagram a public lobby's host sends to
// announcePort on each local network: "KXA", version, application id, lobby
// id, member count and limit, metadata pairs, then a 32-bit FNV-1a checksum
// of everything before it. The host's address is where the datagram came
// from; the datagram names no address.
//
// The packets between members over ENet: a kind byte, then
//   hello     (member to host)  application id, lobby id (0: whichever the
//                               host holds), user id, persona name
//   lobby     (host to members) lobby id, owner, type, member limit, the
//                               members (user id, persona name), metadata
//   refused   (host to member)  the reason
//   data      the peer (the destination when sent to the host, the sender
//             when the host forwards it), the channel, the payload
// Integers are little-endian. Pure functions; any thread.

#include "store/store_client.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::lan {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t announcePort = 27810;
inline constexpr uint16_t defaultLobbyPort = 27800;
inline constexpr uint8_t wireVersion = 1;

inline constexpr size_t maxAnnouncementBytes = 1400;
inline constexpr int32_t maxMembers = 16;
inline constexpr size_t maxNameBytes = 64;
inline constexpr size_t maxKeyBytes = 255;
inline constexpr size_t maxValueBytes = 8192;
inline constexpr size_t maxMetadataPairs = 64;
// A lobby packet holds at most maxMembers names and maxMetadataPairs pairs.
inline constexpr size_t maxLobbyPacketBytes = 64 * 1024;
inline constexpr size_t maxPayloadBytes = 60000;
inline constexpr size_t dataHeaderBytes = 1 + 8 + 1;
inline constexpr size_t maxPacketBytes = maxLobbyPacketBytes;

struct Announcement {
    uint32_t appId = 0;
    uint64_t lobby = 0;
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    MetadataPairs metadata;
};

// Nothing when it would not fit in maxAnnouncementBytes.
std::optional<Bytes> write_announcement(const Announcement& announcement);
std::optional<Announcement> read_announcement(std::span<const uint8_t> datagram);

enum class PacketKind : uint8_t { hello = 1, lobby = 2, refused = 3, data = 4 };

struct Member {
    uint64_t user = 0;
    std::string name;
};

struct Hello {
    uint32_t appId = 0;
    uint64_t lobby = 0;
    uint64_t user = 0;
    std::string name;
};

struct LobbyState {
    uint64_t lobby = 0;
    uint64_t owner = 0;
    LobbyTypeEnum type = LobbyTypeEnum::publicLobby;
    int32_t memberLimit = 0;
    std::vector<Member> members;
    MetadataPairs metadata;
};

enum class RefusalReason : uint8_t { full = 1, noSuchLobby = 2, alreadyMember = 3, otherApplication = 4 };
const char* to_text(RefusalReason reason);

struct DataPacket {
    uint64_t peer = 0;
    uint8_t channel = 0;
    std::span<const uint8_t> payload;  // into the read packet
};

// The packet's kind, or nothing when it is empty or of no known kind.
std::optional<PacketKind> packet_kind(std::span<const uint8_t> packet);

Bytes write_hello(const Hello& hello);
std::optional<Hello> read_hello(std::span<const uint8_t> packet);
Bytes write_lobby_state(const LobbyState& state);
std::optional<LobbyState> read_lobby_state(std::span<const uint8_t> packet);
Bytes write_refused(RefusalReason reason);
std::optional<RefusalReason> read_refused(std::span<const uint8_t> packet);
// Nothing when the payload is larger than maxPayloadBytes.
std::optional<Bytes> write_data(uint64_t peer, uint8_t channel, std::span<const uint8_t> payload);
std::optional<DataPacket> read_data(std::span<const uint8_t> packet);

bool metadata_fits(const std::string& key, const std::string& value);

}  // namespace platform::lan
