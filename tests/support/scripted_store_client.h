#pragma once
// A store client whose answers the test sets: the local user, logged-on
// state, the current lobby with its owner, type and members, the lobby
// browser's list, and how long a
// callback pump takes on the scripted performance counter. It records the
// pumps, joins, leaves, invite overlays and every packet sent; packets the
// test hands to deliver() reach the listeners at the next networking update,
// as from the store.

#include "store/store_client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScriptedStoreClient final : public platform::StoreClient {
public:
    struct SentPacket {
        uint64_t user;
        std::vector<uint8_t> bytes;
        platform::P2PSendType type;
    };

    uint64_t user = 1;
    bool loggedOn = true;
    uint64_t lobby = 0;
    uint64_t owner = 0;
    platform::LobbyTypeEnum type = platform::LobbyTypeEnum::publicLobby;
    std::vector<uint64_t> members;
    bool refuseSends = false;
    bool keepSent = true;  // record sent packets (benchmarks turn it off)
    std::function<void()> onPump;  // runs inside each callback pump

    // The lobby browser: what was last asked of it and the list it answers.
    platform::MetadataPairs listFilters;
    int32_t listMaxResults = 0;
    int32_t listRequests = 0;
    bool listFinished = true;
    std::vector<std::shared_ptr<const platform::StoreLobbyListing>> listed;

    int32_t pumps = 0;
    int32_t inviteOverlays = 0;
    std::vector<uint64_t> joins;
    int32_t leaves = 0;
    std::vector<SentPacket> sent;

    void deliver(uint64_t sender, std::vector<uint8_t> bytes) { _pending.emplace_back(sender, std::move(bytes)); }

    void add_listener(platform::StoreListener* listener) override { _listeners.push_back(listener); }
    void run_callbacks() override
    {
        ++pumps;
        if (onPump) onPump();
    }
    void update_networking() override
    {
        for (auto& [sender, bytes] : std::exchange(_pending, {}))
            for (platform::StoreListener* listener : _listeners) listener->on_packet(sender, bytes, 0);
    }
    bool logged_on() const override { return loggedOn; }
    uint64_t local_user() const override { return user; }
    std::string persona_name(uint64_t id) override { return "user " + std::to_string(id); }
    void open_profile_overlay(uint64_t) override {}
    void open_invite_overlay(uint64_t) override { ++inviteOverlays; }
    bool unlock_achievement(const std::string&) override { return true; }
    void reset_all_stats(bool) override {}
    std::shared_ptr<platform::StoreLeaderboard> find_or_create_leaderboard(const std::string&) override { return nullptr; }
    void upload_score_keep_best(const std::shared_ptr<platform::StoreLeaderboard>&, int32_t) override {}
    void download_entries(const std::shared_ptr<platform::StoreLeaderboard>&, platform::LeaderboardRange, int32_t, int32_t) override {}
    void create_lobby(platform::LobbyTypeEnum, int32_t) override {}
    void join_lobby(uint64_t id) override { joins.push_back(id); }
    void leave_lobby() override
    {
        ++leaves;
        lobby = 0;
    }
    uint64_t current_lobby() const override { return lobby; }
    platform::LobbyTypeEnum lobby_type() const override { return type; }
    uint64_t lobby_owner() const override { return owner; }
    int32_t lobby_member_count() const override { return static_cast<int32_t>(members.size()); }
    int32_t lobby_member_limit() const override { return 4; }
    void set_lobby_member_limit(int32_t) override {}
    std::vector<uint64_t> lobby_members() const override { return members; }
    void set_lobby_data(const std::string&, const std::string&) override {}
    platform::MetadataPairs lobby_data() const override { return {}; }
    void request_lobby_list(const platform::MetadataPairs& filters, int32_t maxResults) override
    {
        listFilters = filters;
        listMaxResults = maxResults;
        ++listRequests;
    }
    bool lobby_list_finished() const override { return listFinished; }
    const std::vector<std::shared_ptr<const platform::StoreLobbyListing>>& listed_lobbies() const override { return listed; }
    void listen(int32_t) override {}
    void accept_connection(uint64_t) override {}
    bool send_packet(uint64_t to, std::span<const uint8_t> bytes, platform::P2PSendType sendType, int32_t) override
    {
        if (refuseSends) return false;
        if (keepSent) sent.push_back({to, std::vector<uint8_t>(bytes.begin(), bytes.end()), sendType});
        return true;
    }
    void request_avatar(uint64_t) override {}

private:
    std::vector<platform::StoreListener*> _listeners;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> _pending;
};
