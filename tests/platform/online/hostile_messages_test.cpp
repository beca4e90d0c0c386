// What a lobby member can make a host or a client do with well-formed
// messages carrying bad values: join requests for slots that are not its own
// or name controllers that do not exist, meta-game states and menu data out
// of range. Each case runs in a fresh process (the session's state lives for
// the process).

#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/local_players.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/protocol_version.h"
#include "framework/performance_counter.h"
#include "platform/store_lobbies.h"
#include "schema/configuration.h"
#include "schema/network_data.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/online_host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace online;
using ErrorCode = HostToClientGameJoinRequestResponse::ErrorCode;

// Matches a plain, case-sensitive substring of the lines captured since `since` was made, so a
// caller can pass just the part of a message that matters and ignore what surrounds it.
bool logged(const LogLinesSince& since, const std::string& part)
{
    const auto lines = since.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Writes the slot table as machine/controller pairs in slot order. A place without a player reads
// 0/-1, and a space follows each pair, the last one too, so expected strings must end in a space.
std::string table_text()
{
    std::string text;
    for (const auto& slot : all_internal_player_slots()->slotArray)
        text += std::to_string(slot->machine().machineId) + "/" + std::to_string(slot->controller()) + " ";
    return text;
}

// The messages this machine sent to `user`, read back.
std::vector<std::shared_ptr<NetworkMessage>> sent_to(const ScriptedStoreClient& store, uint64_t user)
{
    std::vector<std::shared_ptr<NetworkMessage>> messages;
    for (const auto& packet : store.sent) {
        // Packets to other members are skipped, and the order of sending is kept, so front() of
        // the result is the first message the user was sent.
        if (packet.user != user) continue;
        Array<uint8_t> bytes(static_cast<int32_t>(packet.bytes.size()));
        std::copy(packet.bytes.begin(), packet.bytes.end(), bytes.data());
        // A packet has two layers: the envelope is read first, then its sentData, which holds the
        // message itself. The message is read as a pointer to the base type, so callers find its
        // concrete type with a dynamic cast.
        const auto envelope = unbox<NetworkData_s>(reflection::bin_deserialize(bytes, type_of<NetworkData_s>()));
        messages.push_back(unbox<std::shared_ptr<NetworkMessage>>(
            reflection::bin_deserialize(envelope.sentData, type_of<std::shared_ptr<NetworkMessage>>())));
    }
    return messages;
}

// Host machine 2 (controller 0 in slot 0) with three open places in lobby 9,
// machine 3 a member.
ScriptedStoreClient& install_host_with_three_places()
{
    ScriptedStoreClient& store = test_support::install_online_machine(2);
    assign_controller_to_new_local_player(0);
    // With the host's own player these three places make up the four slots, so a request for one
    // or two players is never refused for lack of room.
    host_set_online_player_count(3);
    store.lobby = 9;
    store.owner = 2;
    store.members = {2, 3};
    platform::globalLobbyState = GlobalLobbyStateEnum::host;
    set_GlobalMode(GlobalModeEnum::host);
    // A fresh configuration gives copy_control_options, called by the test below, settings to
    // read.
    program::config = std::make_shared<Configuration>();
    return store;
}

// A request is accepted or refused whole. In the case {3, 0}, {4, 1} the first pair would be fine
// by itself, but the second names machine 4, so the table stays "2/0 0/-1 0/-1 0/-1 " and machine
// 3 gets no place at all. With {3, 0}, {3, 4} both pairs name the sender and the places are taken
// in request order, giving 3/0 and 3/4.
TEST(HostileJoinRequest, OnlyTheSendersOwnPlayersWithRealControllersGetPlaces)
{
    const struct {
        std::vector<std::pair<uint64_t, int32_t>> pairs;  // the request's slots, in order
        // Refused pairs are answered with game_is_full although three places are open, so the code
        // alone does not tell a bad request from a full table; the log line checked at the end
        // does.
        ErrorCode answer;
        const char* table;  // the host's table after one more tick
    } cases[] = {
        {{{0, 0}, {0, 4}}, ErrorCode::game_is_full, "2/0 0/-1 0/-1 0/-1 "},   // slots naming machine 0
        {{{0, 1000}}, ErrorCode::game_is_full, "2/0 0/-1 0/-1 0/-1 "},        // ... with a pad that does not exist
        {{{3, 1000}}, ErrorCode::game_is_full, "2/0 0/-1 0/-1 0/-1 "},        // its own machine, no such pad
        {{{3, 0}, {4, 1}}, ErrorCode::game_is_full, "2/0 0/-1 0/-1 0/-1 "},   // another member's machine
        {{{3, -2}}, ErrorCode::game_is_full, "2/0 0/-1 0/-1 0/-1 "},
        {{{3, 0}, {3, 4}}, ErrorCode::success, "2/0 3/0 3/4 0/-1 "},
    };
    for (const auto& c : cases) {
        run_in_fresh_process([&] {
            ScriptedStoreClient& store = install_host_with_three_places();
            auto request = std::make_shared<ClientToHostGameJoinRequest>();
            request->messageSender = MachineId_s{3};
            request->messageSenderLobby = LobbyId_s(9);
            request->version = String(protocol_version());
            request->allPlayerSlots = std::make_shared<InternalAllPlayerSlots>();
            // The array holds pointers, so each element needs an object before the loop below
            // dereferences it. Slots beyond the case's pairs keep their default values.
            for (auto& slot : request->allPlayerSlots->slotArray) slot = std::make_shared<InternalPlayerSlot>();
            for (size_t i = 0; i < c.pairs.size(); ++i) {
                auto& slot = *request->allPlayerSlots->slotArray[static_cast<int32_t>(i)];
                // The refused cases and the accepted one use the same slot type, so only the
                // machine id and the controller can decide the answer.
                slot.type = PlayerSlotTypeEnum::localToMaster;
                slot.machineAndController = std::make_shared<MachineControllerPair>(MachineId_s{c.pairs[i].first}, c.pairs[i].second);
            }
            // Taken after the setup, so a line logged while the host was being installed cannot
            // satisfy the check.
            const LogLinesSince since;
            execute_message(request, MachineId_s{3});
            receive_state_changes();
            EXPECT_EQ(table_text(), c.table);
            EXPECT_EQ(check_received_slots(*all_internal_player_slots()), std::nullopt);
            // Settings are picked by a slot's controller, so a controller such as 1000 or -2 that
            // had got into the table could show up here as an exception.
            EXPECT_NO_THROW(copy_control_options());
            const auto answers = sent_to(store, 3);
            ASSERT_FALSE(answers.empty());
            const auto response = std::dynamic_pointer_cast<HostToClientGameJoinRequestResponse>(answers.front());
            ASSERT_NE(response, nullptr);
            EXPECT_EQ(response->returnCode, c.answer);
            if (c.answer != ErrorCode::success) {
                EXPECT_TRUE(logged(since, "Join request of steamGamerId: 3 refused: "));
            }
        });
    }
}

// Machine 2 joined host 1's lobby 9 and plays in slot 1.
void join_as_client()
{
    ScriptedStoreClient& store = test_support::install_online_machine(2);
    store.lobby = 9;
    store.owner = 1;
    store.members = {1, 2};
    platform::globalLobbyState = GlobalLobbyStateEnum::client;
    // The start message comes from the lobby's owner and carries the lobby id set in the store
    // above. The tests' later messages use the same pair, machine 1 and lobby 9.
    auto start = std::make_shared<HostToClientStartGameJoinSequenceMessage>();
    start->messageSender = MachineId_s{1};
    start->messageSenderLobby = LobbyId_s(9);
    execute_message(start, MachineId_s{1});
}

// A state its menus cannot follow is refused whole, and the client leaves
// the lobby naming the host, as for a host that stopped answering.
TEST(HostileMetaGameState, AClientRefusingItsHostsStateKeepsItsLastGoodOneAndLeavesTheLobby)
{
    // The two kinds of message that bring a client its host's state, each wrapping the same bad
    // state. Sender and lobby are left for the loop below to fill in, as they are the same for
    // both.
    const std::function<std::shared_ptr<NetworkMessage>(std::shared_ptr<MetaGameGlobalState>)> carriers[] = {
        [](auto state) {
            auto response = std::make_shared<HostToClientGameJoinRequestResponse>();
            response->version = String(protocol_version());
            response->globalState = state;
            return std::static_pointer_cast<NetworkMessage>(response);
        },
        [](auto state) {
            auto message = std::make_shared<NewMetaGameGlobalStateMessage>();
            message->metaGameState = state;
            return std::static_pointer_cast<NetworkMessage>(message);
        },
    };
    for (const auto& carry : carriers) {
        // Empty, too short and too long: a check for a minimum count alone would let 5 through.
        for (int32_t entries : {0, 1, 5}) {
            run_in_fresh_process([&] {
                join_as_client();
                auto joined = std::make_shared<HostToClientGameJoinRequestResponse>();
                joined->version = String(protocol_version());
                joined->globalState = std::make_shared<MetaGameGlobalState>();
                // Session id 3 marks the good state and 7 the bad one, so the two differ in more
                // than their player entries.
                joined->globalState->set_SessionId(3);
                joined->messageSender = MachineId_s{1};
                joined->messageSenderLobby = LobbyId_s(9);
                execute_message(joined, MachineId_s{1});
                // Shows that the good state was accepted and the join completed; otherwise the
                // checks below would say nothing about a client in a running session.
                ASSERT_TRUE(IsClient());
                const auto good = GlobalState();
                auto bad = std::make_shared<MetaGameGlobalState>();
                bad->playerArray = Array<PlayerState_s>(entries);
                bad->set_SessionId(7);
                auto message = carry(bad);
                message->messageSender = MachineId_s{1};
                message->messageSenderLobby = LobbyId_s(9);
                const LogLinesSince since;
                execute_message(message, MachineId_s{1});
                // Both sides are pointers, so this holds only while the state object from the join
                // is still the one installed.
                EXPECT_EQ(GlobalState(), good) << entries;
                EXPECT_TRUE(logged(since, "Received meta-game state refused: the state holds " + std::to_string(entries) +
                                              " player entries"));
                const auto reset = should_reset();
                ASSERT_NE(reset, nullptr);
                EXPECT_EQ(reset->Reason(), ResetGameInfo::ReasonEnum::machineHasTimedout);
                // The field is named for a client, but here it carries the host's id, the machine
                // this client gives up on.
                EXPECT_EQ(reset->clientThatLeft.machineId, 1u);
                EXPECT_NO_THROW(receive_state_changes());
            });
        }
    }
}

TEST(HostileUserData, MenuDataOutOfRangeIsDroppedAndTheSlotKeepsItsLast)
{
    run_in_fresh_process([] {
        // Here machine 2 is the client, unlike in the join request test, where it is the host. Its
        // controller 0 plays in slot 1, the slot read below.
        test_support::install_online_host_with_client();
        const auto before = get_user_data(1);
        // Each function spoils one field of otherwise default data, so each range check is tested
        // by itself.
        for (const auto& spoil : std::vector<std::function<void(PlayerUserData&)>>{
                 [](PlayerUserData& d) { d.menuEntryId = -7; },
                 [](PlayerUserData& d) { d.menuEvent = static_cast<PlayerUserData::MenuEventEnum>(1000); },
             }) {
            auto message = std::make_shared<PlayerUserDataMessage>();
            message->messageSender = MachineId_s{2};
            message->messageSenderLobby = LobbyId_s(9);
            message->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{2}, 0);
            message->playerUserData = std::make_shared<PlayerUserData>();
            spoil(*message->playerUserData);
            execute_message(message, MachineId_s{2});
            EXPECT_EQ(get_user_data(1), before);
        }
        // The same sender, lobby and device with a valid entry get through, which shows that the
        // messages above were dropped for their values and not for their origin.
        auto good = std::make_shared<PlayerUserDataMessage>();
        good->messageSender = MachineId_s{2};
        good->messageSenderLobby = LobbyId_s(9);
        good->playerDevice = std::make_shared<MachineControllerPair>(MachineId_s{2}, 0);
        good->playerUserData = std::make_shared<PlayerUserData>();
        good->playerUserData->menuEntryId = 3;
        execute_message(good, MachineId_s{2});
        EXPECT_EQ(get_user_data(1)->menuEntryId, 3);
    });
}

TEST(HostilePackets, AFloodOfBadPacketsFromAMemberLogsALineASecond)
{
    run_in_fresh_process([] {
        // Static, so that the clock's read function can use it without a capture. The clock is
        // replaced before the host is installed and stands still through all 20 ticks, so the
        // whole flood falls within one second.
        static int64_t now = 0;
        platform::performance_counter().read = [] { return now; };
        ScriptedStoreClient& store = test_support::install_online_host_with_client();
        const LogLinesSince since;
        for (int tick = 0; tick < 20; ++tick) {
            for (int i = 0; i < 100; ++i) store.deliver(2, {0x0A, 0xFF});  // an envelope cut inside its first field
            receive_state_changes();
        }
        // Counts both kinds of line: the first refusal, and the later summary of those held back.
        // The log is read anew at each call.
        const auto refused = [&] {
            const auto lines = since.lines();
            return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("NetworkData_s") != std::string::npos || line.find("refused from") != std::string::npos;
            });
        };
        EXPECT_EQ(refused(), 1);
        // The counter's frequency is its ticks per second, so this moves the clock on by one
        // second. No packet is delivered afterwards, so the next tick must write the summary by
        // itself: 20 times 100 packets less the one already logged leaves 1999.
        now += platform::performance_counter().frequency;
        receive_state_changes();
        EXPECT_EQ(refused(), 2);
        EXPECT_TRUE(logged(since, "packets refused from steamGamerId: 2: 1999 more since its last line (envelope unreadable 1999)"));
    });
}

}  // namespace
