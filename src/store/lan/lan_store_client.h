#pragma once
// The LAN store: a store client through which machines on one network (or
// across the internet, joined by address) meet, with no service behind it.
// The machine that creates a lobby holds it: an ENet host on lobbyPort
// (defaultLobbyPort unless another is asked for; any free port when that
// one is taken) that keeps the lobby's record and members, sends every
// member the whole lobby on each change, and relays the members' packets to
// each other. So a machine connects only to the one address its player
// chose (a listed lobby's host or +connect_address), never to one a packet
// names. A public lobby's host announces it once a second on every local
// network (lobby_beacon.h); a list request listens for listenMs and answers
// the lobbies heard in the last staleMs. A private lobby is reached by its
// address only.
//
// Packets (lan_wire.h) are read only once checked: a packet that does not
// read, comes from a connection that is not a member, or names a peer that
// is not one is dropped and counted per sender (utils::DropTally). A
// connection that has not said hello within helloTimeoutMs is closed; ENet
// bounds the connections per address (maxConnectionsPerAddress) and the
// bytes it holds for a peer. A member that stops answering is disconnected
// by ENet (peerTimeoutMinMs, peerTimeoutMaxMs) and reported as such; a
// member whose host is lost stays in what is left of the lobby (the host
// gone, no packets) until it leaves, as a member of a store service's lobby
// would.
//
// Reliable packets travel on ENet's channel 0 (reliable, in order),
// unreliable ones on channel 1 (unsequenced). Achievements, leaderboards
// and avatars stay on this machine, as the loopback store keeps them.
//
// As from a remote service, answers wait for the next run_callbacks(); the
// network is read in update_networking(). Joining a lobby by id joins it
// at the address it was heard from; one not heard yet (an id given on the
// command line) is waited for up to listenMs + announceEveryMs. One thread
// per client.

#include "core/drop_tally.h"
#include "store/lan/lan_wire.h"
#include "store/lan/lobby_beacon.h"
#include "store/loopback/store_files.h"
#include "store/store_client.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace platform::lan {

inline constexpr int64_t announceEveryMs = 1000;
inline constexpr int64_t listenMs = 1500;
inline constexpr int64_t staleMs = 3500;
inline constexpr int64_t joinTimeoutMs = 5000;
inline constexpr int64_t helloTimeoutMs = 3000;
// ENet gives a reliable packet up (and the peer with it) after
// peerTimeoutMaxMs unacknowledged, or after its resends and peerTimeoutMinMs.
// Its resend delay doubles with each loss, so on a lossy link a few losses in
// a row already take seconds: shorter bounds drop live peers (seen with 10%
// loss each way).
inline constexpr uint32_t peerTimeoutMinMs = 8000;
inline constexpr uint32_t peerTimeoutMaxMs = 15000;
inline constexpr size_t maxConnectionsPerAddress = 4;
inline constexpr size_t maxHeardLobbies = 256;
inline constexpr size_t maxKnownNames = 256;

struct LanUser {
    uint64_t id = 0;
    std::string name;
};

struct LanSettings {
    uint16_t lobbyPort = defaultLobbyPort;
    // Milliseconds of a monotonic clock; tests replace it.
    std::function<int64_t()> clock;
};

class LanStoreClient final : public StoreClient {
public:
    LanStoreClient(const std::string& saveFolder, const LanUser& user, LanSettings settings);
    ~LanStoreClient() override;
    LanStoreClient(const LanStoreClient&) = delete;
    LanStoreClient& operator=(const LanStoreClient&) = delete;

    // The port this machine's lobby listens on (0 when it holds none).
    uint16_t hosted_port() const;

    void add_listener(StoreListener* listener) override { _listeners.push_back(listener); }
    void run_callbacks() override;
    void update_networking() override;
    bool logged_on() const override { return true; }
    uint64_t local_user() const override { return _user.id; }
    std::string persona_name(uint64_t user) override;

    void open_profile_overlay(uint64_t user) override;
    void open_invite_overlay(uint64_t lobby) override;

    bool unlock_achievement(const std::string& apiName) override { return _files.unlock_achievement(_user.id, apiName); }
    void reset_all_stats(bool achievementsToo) override;

    std::shared_ptr<StoreLeaderboard> find_or_create_leaderboard(const std::string& name) override;
    void upload_score_keep_best(const std::shared_ptr<StoreLeaderboard>& board, int32_t score) override;
    void download_entries(const std::shared_ptr<StoreLeaderboard>& board, LeaderboardRange range, int32_t start,
                          int32_t end) override;

    void create_lobby(LobbyTypeEnum type, int32_t memberLimit) override;
    void join_lobby(uint64_t lobby) override;
    bool join_lobby_at(const std::string& address) override;
    void leave_lobby() override;
    uint64_t current_lobby() const override { return _role == Role::hosting || _role == Role::member ? _state.lobby : 0; }
    LobbyTypeEnum lobby_type() const override { return _state.type; }
    uint64_t lobby_owner() const override { return current_lobby() ? _state.owner : 0; }
    int32_t lobby_member_count() const override;
    int32_t lobby_member_limit() const override { return current_lobby() ? _state.memberLimit : 0; }
    void set_lobby_member_limit(int32_t limit) override;
    std::vector<uint64_t> lobby_members() const override;
    void set_lobby_data(const std::string& key, const std::string& value) override;
    MetadataPairs lobby_data() const override;
    void request_lobby_list(const MetadataPairs& filters, int32_t maxResults) override;
    bool lobby_list_finished() const override { return !_listRequest; }
    const std::vector<std::shared_ptr<const StoreLobbyListing>>& listed_lobbies() const override { return _listed; }

    void listen(int32_t /*channel*/) override {}
    void accept_connection(uint64_t user) override { _accepted.insert(user); }
    bool send_packet(uint64_t user, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel) override;

    void request_avatar(uint64_t user) override;

private:
    enum class Role { none, hosting, joining, member };
    struct Guest {
        uint64_t user = 0;  // 0 until its hello was taken
        std::string name;
        int64_t connectedMs = 0;
    };
    struct Heard {
        Endpoint host;
        Announcement announcement;
        int64_t heardMs = 0;
    };
    struct ListRequest {
        MetadataPairs filters;
        int32_t maxResults = 0;
        int64_t answerMs = 0;
    };

    int64_t now() const { return _settings.clock(); }
    void later(std::function<void()> answer) { _pending.push_back(std::move(answer)); }
    template <class Fn>
    void tell(Fn&& call)
    {
        for (StoreListener* listener : _listeners) call(*listener);
    }
    void tell_later_member_changed(LobbyMemberChange change, uint64_t user);
    void tell_later_joined(bool success, uint64_t lobby);

    bool open_enet(bool hosting);
    void close_enet();
    bool connect_to(const Endpoint& host, uint64_t lobby);
    void forget_lobby();
    void drop(uint64_t sender, const std::string& senderName, const char* why);

    void serve_event(const void* event);
    void host_received(_ENetPeer* peer, uint8_t enetChannel, std::span<const uint8_t> packet);
    void host_lost_peer(_ENetPeer* peer, bool onPurpose);
    void take_hello(_ENetPeer* peer, Guest& guest, std::span<const uint8_t> packet);
    void member_received(std::span<const uint8_t> packet);
    void take_lobby_state(const LobbyState& state);
    void deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel);
    void send_lobby_state_to_members();
    bool send_to_peer(_ENetPeer* peer, const Bytes& packet, uint8_t enetChannel);
    void announce_when_due();
    void close_quiet_guests();
    void answer_list_when_due();
    void join_awaited_lobby();
    // Keeps the members' names, so one who left (or whose lobby is gone)
    // is still named; at most maxKnownNames.
    void note_names(const std::vector<Member>& members);

    LanUser _user;
    LanSettings _settings;
    loopback::StoreFiles _files;
    std::vector<StoreListener*> _listeners;
    std::vector<std::function<void()>> _pending;

    Role _role = Role::none;
    _ENetHost* _enet = nullptr;
    // Hosting: the guests by connection; member or joining: the host.
    std::map<_ENetPeer*, Guest> _guests;
    _ENetPeer* _hostPeer = nullptr;
    uint64_t _joinTarget = 0;
    // A lobby to join once it is heard, and until when to wait for it.
    uint64_t _awaitedLobby = 0;
    int64_t _awaitDeadlineMs = 0;
    int64_t _joinDeadlineMs = 0;
    LobbyState _state;
    std::set<uint64_t> _accepted;
    std::map<uint64_t, std::string> _names;
    int64_t _lastAnnounceMs = -announceEveryMs;
    bool _announceTooLargeLogged = false;

    std::unique_ptr<AnnouncementEar> _ear;
    std::map<uint64_t, Heard> _heard;
    std::optional<ListRequest> _listRequest;
    std::vector<std::shared_ptr<const StoreLobbyListing>> _listed;

    utils::DropTally _drops;
};

}  // namespace platform::lan
