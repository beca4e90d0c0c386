#pragma once
// The loopback store: a store client through which copies of the game on
// one machine (or several users in one process) meet, with no service
// behind it. Lobbies are folders in the runtime folder (lobby_folders.h),
// packets UDP datagrams on 127.0.0.1 (packet_transport.h), achievements and
// leaderboards files in the save folder (store_files.h), users' names and
// avatar flags small files in the runtime folder ("users/<id>"). Every
// loopback user is every other's friend. A listed lobby without a "name"
// in its metadata goes by its owner's name.
//
// As from a remote service, answers (lobby created, joined, listed,
// leaderboard results, avatars, connection failures) wait for the next
// run_callbacks(); that pump also re-reads the current lobby and reports
// members that came or went and changed metadata. update_networking()
// delivers packets, raising the connection request for a sender not yet
// accepted. Overlays are only recorded (overlays()); tests may log the user
// off (set_logged_on).
//
// One thread per client.

#include "store/loopback/fault_injector.h"
#include "store/loopback/lobby_folders.h"
#include "store/loopback/packet_transport.h"
#include "store/loopback/store_files.h"
#include "store/store_client.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::loopback {

struct LoopbackUser {
    uint64_t id = 0;
    std::string name;
    bool hasAvatar = true;
};

// The generated avatar of a user: 64 x 64 RGBA.
AvatarImage generated_avatar(uint64_t user);

class LoopbackStoreClient final : public StoreClient, private TransportOwner {
public:
    // Nothing, with the reason in `error`, when the socket cannot be opened.
    static std::unique_ptr<LoopbackStoreClient> start(const std::string& runtimeFolder, const std::string& saveFolder,
                                                      const LoopbackUser& user, const FaultSettings& faults,
                                                      std::string& error);
    ~LoopbackStoreClient() override;

    void set_logged_on(bool loggedOn) { _loggedOn = loggedOn; }
    const std::vector<std::string>& overlays() const { return _overlays; }
    uint16_t port() const { return _transport.port(); }

    void add_listener(StoreListener* listener) override { _listeners.push_back(listener); }
    void run_callbacks() override;
    void update_networking() override;
    bool logged_on() const override { return _loggedOn; }
    uint64_t local_user() const override { return _user.id; }
    std::string persona_name(uint64_t user) override;

    void open_profile_overlay(uint64_t user) override { _overlays.push_back("steamid " + std::to_string(user)); }
    void open_invite_overlay(uint64_t lobby) override { _overlays.push_back("invite " + std::to_string(lobby)); }

    bool unlock_achievement(const std::string& apiName) override { return _files.unlock_achievement(_user.id, apiName); }
    void reset_all_stats(bool achievementsToo) override;

    std::shared_ptr<StoreLeaderboard> find_or_create_leaderboard(const std::string& name) override;
    void upload_score_keep_best(const std::shared_ptr<StoreLeaderboard>& board, int32_t score) override;
    void download_entries(const std::shared_ptr<StoreLeaderboard>& board, LeaderboardRange range, int32_t start,
                          int32_t end) override;

    void create_lobby(LobbyTypeEnum type, int32_t memberLimit) override;
    void join_lobby(uint64_t lobby) override;
    void leave_lobby() override;
    uint64_t current_lobby() const override { return _lobby; }
    LobbyTypeEnum lobby_type() const override { return _record.type; }
    uint64_t lobby_owner() const override { return _lobby ? _record.owner : 0; }
    int32_t lobby_member_count() const override { return static_cast<int32_t>(_members.size()); }
    int32_t lobby_member_limit() const override { return _lobby ? _record.memberLimit : 0; }
    void set_lobby_member_limit(int32_t limit) override;
    std::vector<uint64_t> lobby_members() const override;
    void set_lobby_data(const std::string& key, const std::string& value) override;
    MetadataPairs lobby_data() const override;
    void request_lobby_list(const MetadataPairs& filters, int32_t maxResults) override;
    bool lobby_list_finished() const override { return _listFinished; }
    const std::vector<std::shared_ptr<const StoreLobbyListing>>& listed_lobbies() const override { return _listed; }

    void listen(int32_t /*channel*/) override {}
    void accept_connection(uint64_t user) override { _accepted.insert(user); }
    bool send_packet(uint64_t user, std::span<const uint8_t> bytes, P2PSendType type, int32_t channel) override;

    void request_avatar(uint64_t user) override;

private:
    LoopbackStoreClient(const std::string& runtimeFolder, const std::string& saveFolder, const LoopbackUser& user,
                        const FaultSettings& faults);

    std::optional<uint64_t> user_of_port(uint16_t port) override;
    void deliver(uint64_t sender, std::span<const uint8_t> bytes, int32_t channel) override;
    void peer_failed(uint64_t user) override;

    void later(std::function<void()> answer) { _pending.push_back(std::move(answer)); }
    template <class Fn>
    void tell(Fn&& call)
    {
        for (StoreListener* listener : _listeners) call(*listener);
    }
    void enter_lobby(uint64_t lobby);
    // Drops what was known of the lobby just left (or lost).
    void forget_lobby();
    // Re-reads the current lobby and reports what changed.
    void refresh_lobby();
    void write_user_file() const;
    // A field of another user's file in the runtime folder.
    std::optional<std::string> user_field(uint64_t user, std::string_view field) const;
    std::vector<StoreLobbyListing> list_lobbies(const MetadataPairs& filters, int32_t maxResults);

    std::string _runtimeFolder;
    LoopbackUser _user;
    bool _loggedOn = true;
    LobbyFolders _folders;
    StoreFiles _files;
    PacketTransport _transport;
    std::vector<StoreListener*> _listeners;
    std::vector<std::function<void()>> _pending;
    std::vector<std::string> _overlays;

    uint64_t _lobby = 0;
    HeldMemberEntry _entry;
    LobbyRecord _record;
    // The members as last reported (changes are reported by the pump).
    std::vector<MemberRecord> _members;
    // Where packets go and come from: the members, looked up again between
    // pumps when an unknown port or user shows up.
    std::vector<MemberRecord> _routes;
    bool _mayRefreshMembers = false;
    std::set<uint64_t> _accepted;

    bool _listFinished = true;
    std::vector<std::shared_ptr<const StoreLobbyListing>> _listed;
};

}  // namespace platform::loopback
