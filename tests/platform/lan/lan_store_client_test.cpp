// The LAN store client in one process, two or three clients on 127.0.0.1
// (private lobbies only, joined by address: nothing is announced, so nothing
// leaves the machine's loopback): joining, the lobby's record reaching its
// members, packets both ways and relayed between members, members leaving,
// refusals, and a raw ENet peer that is no member. The clock is the test's;
// the loops only wait for the loopback to carry what was sent.

#include "store/lan/lan_store_client.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <functional>
#include <thread>

namespace {

using namespace platform;
using namespace platform::lan;

struct Recorder final : StoreListener {
    std::vector<std::pair<bool, uint64_t>> joined;
    std::vector<std::pair<LobbyMemberChange, uint64_t>> changes;
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> packets;
    int dataUpdates = 0;
    void on_lobby_joined(bool success, uint64_t lobby) override { joined.emplace_back(success, lobby); }
    void on_lobby_member_changed(LobbyMemberChange change, uint64_t, uint64_t affected) override
    {
        changes.emplace_back(change, affected);
    }
    void on_lobby_data_updated(uint64_t) override { ++dataUpdates; }
    bool on_connection_request(uint64_t) override { return true; }
    void on_packet(uint64_t sender, std::span<const uint8_t> bytes, int32_t) override
    {
        packets.emplace_back(sender, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
};

class LanStoreClients : public testing::Test {
protected:
    struct Machine {
        Recorder heard;
        std::unique_ptr<LanStoreClient> client;
    };

    Machine& add(uint64_t user)
    {
        auto machine = std::make_unique<Machine>();
        LanSettings settings;
        settings.lobbyPort = 0;  // any free port: tests may run side by side
        settings.clock = [this] { return _nowMs; };
        machine->client = std::make_unique<LanStoreClient>(_save.path().string(), LanUser{user, "user " + std::to_string(user)},
                                                           std::move(settings));
        machine->client->add_listener(&machine->heard);
        _machines.push_back(std::move(machine));
        return *_machines.back();
    }

    void pump()
    {
        for (auto& machine : _machines) {
            machine->client->update_networking();
            machine->client->run_callbacks();
        }
    }

    // Pumps until `done` (the loopback carries a datagram in far less than
    // the bound).
    bool pump_until(const std::function<bool()>& done)
    {
        for (int i = 0; i < 4000 && !done(); ++i) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Machine& host_private(uint64_t user, int32_t limit)
    {
        Machine& host = add(user);
        host.client->create_lobby(LobbyTypeEnum::privateLobby, limit);
        pump();
        EXPECT_NE(host.client->hosted_port(), 0);
        return host;
    }

    bool join(Machine& guest, const Machine& host)
    {
        EXPECT_TRUE(guest.client->join_lobby_at("127.0.0.1:" + std::to_string(host.client->hosted_port())));
        return pump_until([&] { return !guest.heard.joined.empty(); }) && guest.heard.joined.back().first;
    }

    int64_t _nowMs = 1000;
    TempFolder _save;
    std::vector<std::unique_ptr<Machine>> _machines;
};

TEST_F(LanStoreClients, MembersJoinByAddressShareTheLobbyAndExchangePacketsDirectlyAndRelayed)
{
    Machine& host = host_private(11, 3);
    host.client->set_lobby_data("version", "release08");
    Machine& a = add(22);
    Machine& b = add(33);
    ASSERT_TRUE(join(a, host));
    ASSERT_TRUE(join(b, host));
    ASSERT_TRUE(pump_until([&] { return a.client->lobby_member_count() == 3; }));
    EXPECT_EQ(a.client->current_lobby(), host.client->current_lobby());
    EXPECT_EQ(a.client->lobby_owner(), 11u);
    EXPECT_EQ(a.client->lobby_type(), LobbyTypeEnum::privateLobby);
    EXPECT_EQ(a.client->lobby_members(), (std::vector<uint64_t>{11, 22, 33}));
    EXPECT_EQ(a.client->persona_name(33), "user 33");
    const MetadataPairs data = a.client->lobby_data();
    EXPECT_NE(std::find(data.begin(), data.end(), std::pair<std::string, std::string>("version", "release08")), data.end());

    const std::vector<uint8_t> bytes{1, 2, 3};
    for (const P2PSendType type : {P2PSendType::reliable, P2PSendType::unreliable}) {
        host.heard.packets.clear();
        b.heard.packets.clear();
        ASSERT_TRUE(a.client->send_packet(11, bytes, type, 0));
        ASSERT_TRUE(a.client->send_packet(33, bytes, type, 0));
        ASSERT_TRUE(host.client->send_packet(33, bytes, type, 0));
        ASSERT_TRUE(pump_until([&] { return host.heard.packets.size() == 1 && b.heard.packets.size() == 2; }));
        EXPECT_EQ(host.heard.packets[0], std::make_pair(uint64_t{22}, bytes));
        // The relayed packet names its real sender, whichever came first.
        std::vector<uint64_t> senders{b.heard.packets[0].first, b.heard.packets[1].first};
        std::sort(senders.begin(), senders.end());
        EXPECT_EQ(senders, (std::vector<uint64_t>{11, 22}));
    }
    EXPECT_FALSE(a.client->send_packet(44, bytes, P2PSendType::reliable, 0)) << "no such member";
    EXPECT_FALSE(a.client->send_packet(11, std::vector<uint8_t>(maxPayloadBytes + 1), P2PSendType::reliable, 0));

    b.client->leave_lobby();
    ASSERT_TRUE(pump_until([&] { return a.client->lobby_member_count() == 2; }));
    const auto left = std::make_pair(LobbyMemberChange::left, uint64_t{33});
    EXPECT_NE(std::find(host.heard.changes.begin(), host.heard.changes.end(), left), host.heard.changes.end());
    EXPECT_NE(std::find(a.heard.changes.begin(), a.heard.changes.end(), left), a.heard.changes.end());

    // The host goes: its member keeps what is left of the lobby, the host
    // reported gone and still named, until it leaves.
    host.client->leave_lobby();
    const auto hostLeft = std::make_pair(LobbyMemberChange::left, uint64_t{11});
    ASSERT_TRUE(pump_until([&] { return std::count(a.heard.changes.begin(), a.heard.changes.end(), hostLeft) == 1; }));
    EXPECT_EQ(a.client->lobby_members(), (std::vector<uint64_t>{22}));
    EXPECT_EQ(a.client->lobby_owner(), 22u);
    EXPECT_EQ(a.client->persona_name(11), "user 11");
    EXPECT_FALSE(a.client->send_packet(11, bytes, P2PSendType::reliable, 0));
    a.client->leave_lobby();
    EXPECT_EQ(a.client->current_lobby(), 0u);
}

TEST_F(LanStoreClients, AFullLobbyAUserAlreadyInItAndAnAddressNoLobbyHoldsRefuseTheJoin)
{
    Machine& host = host_private(11, 2);
    Machine& a = add(22);
    ASSERT_TRUE(join(a, host));
    Machine& full = add(33);
    EXPECT_FALSE(join(full, host));
    Machine& again = add(22);
    host.client->set_lobby_member_limit(3);
    EXPECT_FALSE(join(again, host));
    EXPECT_EQ(host.client->lobby_member_count(), 2);

    for (const char* bad : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:99999", ":27800", "127.0.0.1:12x"})
        EXPECT_FALSE(again.client->join_lobby_at(bad)) << bad;
}

// A raw ENet peer that never says hello, or says garbage, is no member: its
// packets reach no listener, are counted in the log, and the host closes
// the connection once the hello is overdue.
TEST_F(LanStoreClients, ARawPeerThatIsNoMemberIsDroppedAndClosed)
{
    Machine& host = host_private(11, 4);
    const LogLinesSince log;
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = host.client->hosted_port();
    ENetPeer* peer = enet_host_connect(raw, &address, 2, 0);
    bool connected = false, disconnected = false;
    const auto serve_raw = [&] {
        ENetEvent event;
        while (enet_host_service(raw, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    };
    ASSERT_TRUE(pump_until([&] { return serve_raw(), connected; }));
    const auto data = write_data(11, 0, std::vector<uint8_t>{9, 9});
    const std::vector<std::vector<uint8_t>> sent{*data, {}, {4}, {1, 2, 3}, {0xff, 0, 0}};
    for (const auto& bytes : sent)
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(raw);
    ASSERT_TRUE(pump_until([&] {
        serve_raw();
        const auto lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("dropped") != std::string::npos; });
    }));
    EXPECT_TRUE(host.heard.packets.empty());
    EXPECT_EQ(host.client->lobby_member_count(), 1);
    _nowMs += helloTimeoutMs + 1;
    ASSERT_TRUE(pump_until([&] { return serve_raw(), disconnected; }));
    enet_host_destroy(raw);
}

// Achievements, boards and avatars stay on the machine, in the loopback
// store's files of the save folder, answered in a later pump.
TEST_F(LanStoreClients, AchievementsBoardsAndAvatarsStayOnTheMachine)
{
    Machine& one = add(11);
    EXPECT_TRUE(one.client->unlock_achievement("18"));
    EXPECT_EQ(loopback::StoreFiles(_save.path().string()).achievements(11), (std::set<std::string>{"18"}));
    const auto board = one.client->find_or_create_leaderboard("stage");
    one.client->upload_score_keep_best(board, 300);
    one.client->upload_score_keep_best(board, 100);
    pump();
    EXPECT_TRUE(board->known);
    one.client->download_entries(board, LeaderboardRange::global, 1, 10);
    EXPECT_TRUE(board->querying);
    pump();
    ASSERT_TRUE(board->hasResults);
    ASSERT_EQ(board->results.size(), 1u);
    EXPECT_EQ(board->results[0].score, 300);

    struct Avatars final : StoreListener {
        int32_t width = 0;
        void on_avatar(uint64_t, const AvatarImage* image) override { width = image ? image->width : -1; }
    } avatars;
    one.client->add_listener(&avatars);
    one.client->request_avatar(22);
    EXPECT_EQ(avatars.width, 0) << "answered in a later pump";
    pump();
    EXPECT_EQ(avatars.width, 64);
}

}  // namespace
