#pragma once
// The store client: what the platform layer asks of the store (identity,
// overlays, achievements, leaderboards, lobbies, peer-to-peer packets and
// avatars). Only the platform layer (platform/store_*.h) talks to it.
//
// Implementations: none at all means offline (the default: the platform
// layer answers every store operation as offline); LoopbackStoreClient
// (store/loopback/) lets copies of the game on one machine meet;
// LanStoreClient (store/lan/) lets machines on a network meet. Clients are
// objects: one process may hold several.
//
// Answers of the store (lobby created or joined, lists, leaderboard
// results, avatars) never come inside the call that asked: they reach the
// listeners in a later run_callbacks(). Packets reach them in
// update_networking().
//
// Threads: one thread (the main thread) calls a client and receives its
// callbacks.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The store application id (a build setting).
inline constexpr uint32_t gameAppId = 1904250;

// The lobby type the lobby screens choose (store type public or private).
enum class LobbyTypeEnum : int32_t { publicLobby = 0, privateLobby = 1 };

// The store's send types: unreliable packets go out at once, reliable ones
// are resent until acknowledged and delivered once, in order.
enum class P2PSendType : int32_t { unreliable = 1, reliable = 2 };

// What happened to a lobby member.
enum class LobbyMemberChange : int32_t { entered, left, disconnected, kicked, banned };
const char* to_text(LobbyMemberChange change);

using MetadataPairs = std::vector<std::pair<std::string, std::string>>;

// One lobby of the last lobby list.
struct StoreLobbyListing {
    uint64_t id = 0;
    std::string name;
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    MetadataPairs metadata;
};

struct StoreLeaderboardEntry {
    uint64_t user = 0;
    int32_t score = 0;
    int32_t globalRank = 0;  // 1 for the best
};

enum class LeaderboardRange : int32_t { global, aroundUser, friends };

// A leaderboard handle. The client fills it in later pumps: known once the
// board was found or created, then querying while a download runs and the
// results (or error) once it ended.
struct StoreLeaderboard {
    std::string name;
    bool known = false;
    bool querying = false;
    bool error = false;
    bool hasResults = false;
    std::vector<StoreLeaderboardEntry> results;
};

// A user's avatar picture: width x height pixels, 8-bit RGBA, rows top first.
struct AvatarImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The store callbacks the program registers. Every handler does nothing
// unless overridden.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void on_lobby_created(bool /*success*/, uint64_t /*lobby*/) {}
    virtual void on_lobby_joined(bool /*success*/, uint64_t /*lobby*/) {}
    virtual void on_lobby_data_updated(uint64_t /*lobby*/) {}
    virtual void on_lobby_list_updated(int32_t /*lobbyCount*/) {}
    virtual void on_join_requested(uint64_t /*lobby*/) {}
    virtual void on_user_invited(uint64_t /*lobby*/, uint64_t /*user*/) {}
    virtual void on_lobby_member_changed(LobbyMemberChange /*change*/, uint64_t /*initiator*/, uint64_t /*affected*/) {}
    // true accepts the connection.
    virtual bool on_connection_request(uint64_t /*user*/) { return false; }
    virtual void on_connection_failed(uint64_t /*user*/, int32_t /*error*/) {}
    // sender: the member the transport received the packet from.
    virtual void on_packet(uint64_t /*sender*/, std::span<const uint8_t> /*bytes*/, int32_t /*channel*/) {}
    // image: null when the user has no avatar.
    virtual void on_avatar(uint64_t /*user*/, const AvatarImage* /*image*/) {}
};

class StoreClient {
public:
    virtual ~StoreClient() = default;

    // Client. Listeners are not owned and are called in the order added.
    virtual void add_listener(StoreListener* listener) = 0;
    virtual void run_callbacks() = 0;
    virtual void update_networking() = 0;
    virtual bool logged_on() const = 0;
    virtual uint64_t local_user() const = 0;
    virtual std::string persona_name(uint64_t user) = 0;

    // Overlay.
    virtual void open_profile_overlay(uint64_t user) = 0;
    virtual void open_invite_overlay(uint64_t lobby) = 0;

    // Achievements by API name ("1" to "45"). unlock_achievement: true once
    // the achievement is unlocked and stored.
    virtual bool unlock_achievement(const std::string& apiName) = 0;
    virtual void reset_all_stats(bool achievementsToo) = 0;

    // Leaderboards (descending sort, numeric display). Uploads keep the
    // user's best; download ranks are 0-based for global, -n..+n around the
    // user, ignored for friends.
    virtual std::shared_ptr<StoreLeaderboard> find_or_create_leaderboard(const std::string& name) = 0;
    virtual void upload_score_keep_best(const std::shared_ptr<StoreLeaderboard>& board, int32_t score) = 0;
    virtual void download_entries(const std::shared_ptr<StoreLeaderboard>& board, LeaderboardRange range,
                                  int32_t start, int32_t end) = 0;

    // Lobbies. The queries answer for the current lobby (0: none).
    virtual void create_lobby(LobbyTypeEnum type, int32_t memberLimit) = 0;
    virtual void join_lobby(uint64_t lobby) = 0;
    // Joins the lobby held at a network address ("HOST:PORT"), answered as
    // join_lobby is; false (and nothing asked) when this client cannot join
    // by address or the address does not read.
    virtual bool join_lobby_at(const std::string& /*address*/) { return false; }
    virtual void leave_lobby() = 0;
    virtual uint64_t current_lobby() const = 0;
    virtual LobbyTypeEnum lobby_type() const = 0;
    virtual uint64_t lobby_owner() const = 0;
    virtual int32_t lobby_member_count() const = 0;
    virtual int32_t lobby_member_limit() const = 0;
    virtual void set_lobby_member_limit(int32_t limit) = 0;
    virtual std::vector<uint64_t> lobby_members() const = 0;
    virtual void set_lobby_data(const std::string& key, const std::string& value) = 0;
    virtual MetadataPairs lobby_data() const = 0;
    // Lobbies of this application whose metadata equals every filter.
    virtual void request_lobby_list(const MetadataPairs& filters, int32_t maxResults) = 0;
    virtual bool lobby_list_finished() const = 0;
    virtual const std::vector<std::shared_ptr<const StoreLobbyListing>>& listed_lobbies() const = 0;

    // Peer-to-peer: false when the packet is refused.
    virtual void listen(int32_t channel) = 0;
    virtual void accept_connection(uint64_t user) = 0;
    virtual bool send_packet(uint64_t user, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel) = 0;

    // The user's medium avatar, answered through StoreListener::on_avatar.
    virtual void request_avatar(uint64_t user) = 0;
};

}  // namespace platform
