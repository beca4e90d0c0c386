/*
 * Answers the store interface with constants, apart from the user id given at construction and
 * names built from ids. Requests are dropped, and queries report no lobby, no members and a
 * finished, empty lobby list, so code that polls for a result gets its answer at once. Nothing a
 * caller does changes a later answer.
 */
#pragma once
// SignedInStoreClient: a store client that is logged on as one user and
// otherwise answers like an empty store (no lobby, no members, nothing sent).
// sign_in_as(user) installs one and marks the platform layer logged on, so
// platform::LocalMachine() is that user; sign_out() goes back to no store.

#include "store/store_client.h"

#include <cstdint>

class SignedInStoreClient final : public platform::StoreClient {
public:
    explicit SignedInStoreClient(uint64_t user) : _user(user) {}

    // Listeners are not kept, so none is ever called back from here, and the two pumps below have
    // nothing to deliver.
    void add_listener(platform::StoreListener*) override {}
    void run_callbacks() override {}
    void update_networking() override {}
    bool logged_on() const override { return true; }
    uint64_t local_user() const override { return _user; }
    // Built from the id asked about, not from the signed-in user: id 7 gives "user 7" whoever is
    // logged on.
    std::string persona_name(uint64_t user) override { return "user " + std::to_string(user); }
    void open_profile_overlay(uint64_t) override {}
    void open_invite_overlay(uint64_t) override {}
    bool unlock_achievement(const std::string&) override { return false; }
    void reset_all_stats(bool) override {}
    // With no leaderboard object to hand out, the upload and download calls below ignore what they
    // are passed.
    std::shared_ptr<platform::StoreLeaderboard> find_or_create_leaderboard(const std::string&) override { return nullptr; }
    void upload_score_keep_best(const std::shared_ptr<platform::StoreLeaderboard>&, int32_t) override {}
    void download_entries(const std::shared_ptr<platform::StoreLeaderboard>&, platform::LeaderboardRange, int32_t,
                          int32_t) override {}
    void create_lobby(platform::LobbyTypeEnum, int32_t) override {}
    void join_lobby(uint64_t) override {}
    void leave_lobby() override {}
    uint64_t current_lobby() const override { return 0; }
    platform::LobbyTypeEnum lobby_type() const override { return platform::LobbyTypeEnum::publicLobby; }
    uint64_t lobby_owner() const override { return 0; }
    int32_t lobby_member_count() const override { return 0; }
    int32_t lobby_member_limit() const override { return 0; }
    void set_lobby_member_limit(int32_t) override {}
    std::vector<uint64_t> lobby_members() const override { return {}; }
    void set_lobby_data(const std::string&, const std::string&) override {}
    platform::MetadataPairs lobby_data() const override { return {}; }
    void request_lobby_list(const platform::MetadataPairs&, int32_t) override {}
    // True even before a request, so a wait for the list ends immediately and then reads zero
    // lobbies.
    bool lobby_list_finished() const override { return true; }
    const std::vector<std::shared_ptr<const platform::StoreLobbyListing>>& listed_lobbies() const override
    {
        return _noLobbies;
    }
    void listen(int32_t) override {}
    void accept_connection(uint64_t) override {}
    // False reports the packet as not sent, so a caller takes its failure path.
    bool send_packet(uint64_t, std::span<const uint8_t>, platform::P2PSendType, int32_t) override { return false; }
    void request_avatar(uint64_t) override {}

private:
    uint64_t _user;
    // Stays empty; it is a member because listed_lobbies() returns a reference, which must outlive
    // the call.
    std::vector<std::shared_ptr<const platform::StoreLobbyListing>> _noLobbies;
};

void sign_in_as(uint64_t user);
void sign_out();
