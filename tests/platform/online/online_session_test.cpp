// The session over a scripted store: transport, the per-frame store service,
// message checks, the join handshake, time-outs and the pause. Each test runs
// in a fresh process, as the session's state lives for the process.

#include "persistence/reflection.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online/protocol_version.h"
#include "platform/online_data_service.h"
#include "platform/p2p_transport.h"
#include "framework/performance_counter.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "support/fresh_process.h"
#include "schema/network_data.h"
#include "support/alloc_counter.h"
#include "support/log_capture.h"
#include "support/online_host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace online;
using Reason = ResetGameInfo::ReasonEnum;

// Stands in for the performance counter. It moves only when a test adds to it, so no time passes
// between ticks unless a test asks for it.
int64_t counterNow = 0;

ScriptedStoreClient& install_machine(uint64_t user)
{
    // The reader captures nothing and looks at the global on each call, so a change to counterNow
    // shows at the next read.
    platform::performance_counter().read = [] { return counterNow; };
    return test_support::install_online_machine(user);
}

// Leaves this machine as host 1 of lobby 9 with its own player in slot 0, and machine 2 holding
// slot 1. The tests below count on these numbers.
ScriptedStoreClient& install_host_with_client()
{
    platform::performance_counter().read = [] { return counterNow; };
    return test_support::install_online_host_with_client();
}

std::vector<uint8_t> envelope(const std::shared_ptr<NetworkMessage>& message)
{
    return test_support::envelope_bytes(message);
}

// Fills in the sender that the message claims. The sender seen by the transport is passed
// separately, so a test can make the two disagree.
template <class M>
std::shared_ptr<M> message_from(uint64_t sender, uint64_t lobby)
{
    auto message = std::make_shared<M>();
    message->messageSender = MachineId_s{sender};
    message->messageSenderLobby = LobbyId_s(lobby);
    return message;
}

// Machine 2, joined to host 1's lobby 9 (members 1 and 2) as its client.
ScriptedStoreClient& install_client_of_host_1()
{
    // The order matters: the machine must be a client of lobby 9 before the start message counts,
    // and that message must come before the response, because it is what makes the join wait for
    // one.
    ScriptedStoreClient& store = install_machine(2);
    store.lobby = 9;
    store.owner = 1;
    store.members = {1, 2};
    platform::globalLobbyState = GlobalLobbyStateEnum::client;
    execute_message(message_from<HostToClientStartGameJoinSequenceMessage>(1, 9), MachineId_s{1});
    auto joined = message_from<HostToClientGameJoinRequestResponse>(1, 9);
    // The version must equal this build's own for the two sides to match.
    joined->version = String(protocol_version());
    joined->globalState = std::make_shared<MetaGameGlobalState>();
    execute_message(joined, MachineId_s{1});
    return store;
}

// Looks for the text anywhere in the lines logged since the mark was made, so callers can leave
// out what surrounds it.
bool logged(const LogLinesSince& since, const std::string& part)
{
    const auto lines = since.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(OnlineTransport, QueuedEnvelopesKeepTheirOrderAndTheTransportsSender)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(1);
        platform::isLoggedOn = false;
        platform::send_data(MachineId_s{2}, Array<uint8_t>{1, 2}, 2, platform::SendDataTypeEnum::reliable);
        EXPECT_EQ(platform::ByteSentPerFrame(), 0);  // offline: nothing sent, nothing counted
        platform::isLoggedOn = true;
        platform::send_data(MachineId_s{2}, Array<uint8_t>{1, 2}, 2, platform::SendDataTypeEnum::unreliable);
        // One packet, not two: the send made while logged off was dropped and not kept for later.
        ASSERT_EQ(store.sent.size(), 1u);
        // What counts is the whole envelope as sent, not the two payload bytes.
        EXPECT_EQ(platform::ByteSentPerFrame(), static_cast<int32_t>(store.sent[0].bytes.size()));
        EXPECT_EQ(store.sent[0].type, platform::P2PSendType::unreliable);
        const Array<uint8_t> sentBytes = Array<uint8_t>::from(store.sent[0].bytes);
        const auto sentEnvelope = unbox<NetworkData_s>(reflection::bin_deserialize(sentBytes, type_of<NetworkData_s>()));
        EXPECT_EQ(sentEnvelope.dataSender.machineId, 2u);  // the destination, not this machine
        EXPECT_EQ(sentEnvelope.sentDataLength, 2);

        LogLinesSince since;
        // The message claims sender 5 while the transport says 7, and 7 is what the reader must
        // get back.
        store.deliver(7, envelope(message_from<NewAllPlayerSlotsMessage>(5, 9)));
        store.deliver(8, {0x18, 0x00});                          // length 0: dropped silently
        store.deliver(8, {0x12, 0x05, 0x01});                      // cut short
        store.deliver(8, {0x12, 0x01, 0x00, 0x18, 0x05});          // says 5 bytes, carries 1
        store.deliver(6, envelope(message_from<PlayerUserDataMessage>(6, 9)));
        // Five packets go in and two come out, still in their order, so a bad one neither blocks
        // nor displaces those behind it.
        store.update_networking();
        EXPECT_TRUE(logged(since, "Received corrupted NetworkData_s with error: "));
        platform::ReceivedNetworkData first, second, none;
        ASSERT_TRUE(platform::read_data(first));
        ASSERT_TRUE(platform::read_data(second));
        EXPECT_FALSE(platform::read_data(none));
        EXPECT_EQ(first.transportSender.machineId, 7u);
        EXPECT_EQ(second.transportSender.machineId, 6u);
    });
}

TEST(OnlineStoreService, ThePumpRunsEvery11thCallAndAfterASlowOneEvery61st)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(1);
        std::vector<int32_t> pumpedAt;
        for (int32_t call = 1; call <= 23; ++call) {
            const int32_t before = store.pumps;
            platform::receive_online_data();
            if (store.pumps > before) pumpedAt.push_back(call);
        }
        // The first call pumps at once, then ten calls pass between pumps: 1, 12, 23.
        EXPECT_EQ(pumpedAt, (std::vector<int32_t>{1, 12, 23}));
        // One counter tick is a nanosecond here, so the pump seems to take 9 ms without any
        // waiting.
        store.onPump = [] { counterNow += 9000000; };  // 9 ms
        LogLinesSince since;
        // The last pump was call 23, so the next is due at call 34, the 11th of this loop.
        for (int32_t call = 1; call <= 11; ++call) platform::receive_online_data();  // the 11th pumps, slowly
        EXPECT_TRUE(logged(since, "SteamAPI_RunCallbacks is slow, took 9"));
        const int32_t afterSlow = store.pumps;
        // After a slow pump 60 calls pass without one, and the 61st pumps again.
        for (int32_t call = 1; call <= 60; ++call) platform::receive_online_data();
        EXPECT_EQ(store.pumps, afterSlow);
        platform::receive_online_data();
        EXPECT_EQ(store.pumps, afterSlow + 1);
    });
}

TEST(OnlineStoreService, ConnectLobbyOnTheCommandLineJoinsOnce)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(1);
        platform::commandLineArguments = [] { return std::vector<std::string>{"kex4", "+connect_lobby", "12345"}; };
        // Thirty calls include pumps at 1, 12 and 23, so joining again at each pump would leave
        // three entries instead of one.
        for (int i = 0; i < 30; ++i) platform::receive_online_data();
        EXPECT_EQ(store.joins, (std::vector<uint64_t>{12345}));
    });
}

TEST(OnlineStoreService, TheLobbyCheckFollowsTheStoresLobby)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(1);
        // The machine is still connecting as host. Finding itself the owner of the store's lobby
        // completes the step to host and opens the invite overlay once.
        platform::globalLobbyState = GlobalLobbyStateEnum::connectingAsHost;
        store.lobby = 9;
        store.owner = 1;
        store.type = platform::LobbyTypeEnum::privateLobby;
        platform::receive_online_data();
        EXPECT_EQ(platform::GlobalLobbyState(), GlobalLobbyStateEnum::host);
        EXPECT_EQ(store.inviteOverlays, 1);
        store.lobby = 0;
        LogLinesSince since;
        // This second call does not pump, since the next pump is due at call 12, so the lobby
        // check must run apart from the pump.
        platform::receive_online_data();
        EXPECT_EQ(platform::GlobalLobbyState(), GlobalLobbyStateEnum::offline);
        EXPECT_TRUE(logged(since, "was host, not in lobby, resetting the global lobby state"));
    });
}

TEST(OnlineJoin, ARequestWithoutVersionIsAFullGameAndTheClientReportsAFullLobby)
{
    run_in_fresh_process([] {
        install_host_with_client();
        auto request = message_from<ClientToHostGameJoinRequest>(3, 9);
        // The same request is judged three times with one more field changed each time, so each
        // answer can be put down to that change.
        request->allPlayerSlots = std::make_shared<InternalAllPlayerSlots>();
        // With no version set the answer is a full game, not a version mismatch. The mismatch
        // needs a version that differs.
        EXPECT_EQ(player_can_join(*request)->returnCode, HostToClientGameJoinRequestResponse::ErrorCode::game_is_full);
        request->version = String("release07");
        EXPECT_EQ(player_can_join(*request)->returnCode, HostToClientGameJoinRequestResponse::ErrorCode::version_mismatch);
        request->version = String(protocol_version());
        // Machine 2 already holds a slot, which is reported once the version matches.
        request->messageSender = MachineId_s{2};
        EXPECT_EQ(player_can_join(*request)->returnCode, HostToClientGameJoinRequestResponse::ErrorCode::game_already_joined);
    });
    // A new process, because the session's state from the host's half would otherwise carry over
    // into the client's.
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(2);
        store.lobby = 9;
        store.owner = 1;
        store.members = {1, 2};
        platform::globalLobbyState = GlobalLobbyStateEnum::client;
        execute_message(message_from<HostToClientStartGameJoinSequenceMessage>(1, 9), MachineId_s{1});
        EXPECT_EQ(CurrentLobbyJoinState(), LobbyJoinStateEnum::waitingForGameJoinRequestResponse);
        auto response = message_from<HostToClientGameJoinRequestResponse>(1, 9);
        response->returnCode = HostToClientGameJoinRequestResponse::ErrorCode::game_is_full;
        response->version = String(protocol_version());
        execute_message(response, MachineId_s{1});
        // The response code is turned into the join failure that the client reports. The join then
        // counts as failed and the store's lobby is left.
        EXPECT_EQ(LastJoinFailure(), LobbyJoinFailureEnum::lobbyFull);
        EXPECT_EQ(client_get_join_lobby_state(), RequestStatusEnum::fail);
        EXPECT_GE(store.leaves, 1);
    });
}

TEST(OnlineJoin, MessagesFromTheWrongMachineAreDropped)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(2);
        store.lobby = 9;
        store.owner = 1;
        // Machine 3 is a real member, so it is refused for not being the host and not for being a
        // stranger.
        store.members = {1, 2, 3};
        platform::globalLobbyState = GlobalLobbyStateEnum::client;
        LogLinesSince since;
        execute_message(message_from<HostToClientStartGameJoinSequenceMessage>(1, 9), MachineId_s{3});  // claims another sender
        execute_message(message_from<HostToClientStartGameJoinSequenceMessage>(3, 9), MachineId_s{3});  // not the host
        // Neither message moved the join on. The first fails because its claimed sender 1 is not
        // the transport's 3, the second because the lobby's owner is 1.
        EXPECT_EQ(CurrentLobbyJoinState(), LobbyJoinStateEnum::inactive);
        EXPECT_TRUE(logged(since, "Dropped HostToClientStartGameJoinSequenceMessage from steamGamerId: 3"));
    });
    run_in_fresh_process([] {
        install_host_with_client();
        auto input = message_from<PlayerInputContextArrayMessage>(2, 9);
        // Machine 2 holds slot 1, so inputs for player 0 would speak for someone else.
        input->playerId = 0;  // the host's own player
        LogLinesSince since;
        execute_message(input, MachineId_s{2});
        EXPECT_TRUE(logged(since, "Dropped PlayerInputContextArrayMessage from steamGamerId: 2: a player slot it does not hold"));
        auto request = message_from<ClientToHostGameJoinRequest>(4, 9);  // not a member
        execute_message(request, MachineId_s{4});
        EXPECT_TRUE(logged(since, "Dropped ClientToHostGameJoinRequest from steamGamerId: 4"));
    });
}

TEST(OnlineTimeouts, ConnectingFor601TicksResets)
{
    run_in_fresh_process([] {
        install_machine(1);
        platform::globalLobbyState = GlobalLobbyStateEnum::connectingAsClient;
        ScriptedStoreClient* store = static_cast<ScriptedStoreClient*>(platform::store_client());
        store->lobby = 0;
        // The lobby check would drop a client state without a store lobby:
        // keep the store connecting.
        for (int32_t tick = 0; tick < 600; ++tick) {
            // Set again before each tick, so that the count of connecting ticks is not cut short.
            platform::globalLobbyState = GlobalLobbyStateEnum::connectingAsClient;
            receive_state_changes();
            ASSERT_EQ(should_reset(), nullptr) << tick;
        }
        // Tick 601: the 600 ticks before it must not have asked for a reset.
        platform::globalLobbyState = GlobalLobbyStateEnum::connectingAsClient;
        receive_state_changes();
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->Reason(), Reason::lobbyConnectionTimeout);
    });
}

// A tick tests the silence counted so far and then adds to it. The first call and the 1799 of the
// loop bring the count to 1800, the next tick still accepts that and makes it 1801, and the one
// after finds it above 1800 and ends the session.
TEST(OnlineTimeouts, AMachineSilentFor1801TicksEndsTheSession)
{
    run_in_fresh_process([] {
        install_host_with_client();
        receive_state_changes();  // the contexts start counting
        should_reset();
        for (int32_t tick = 1; tick < 1800; ++tick) {
            receive_state_changes();
            ASSERT_EQ(should_reset(), nullptr) << tick;
        }
        // Checking the counter itself shows that the limit is approached exactly, so an early or
        // late count cannot hide behind the result.
        ASSERT_EQ(get_machine_context(MachineId_s{2})->noPacketReceivedDuration, 1800);
        receive_state_changes();  // 1800 silent ticks are not yet a time-out
        ASSERT_EQ(should_reset(), nullptr);
        ASSERT_EQ(get_machine_context(MachineId_s{2})->noPacketReceivedDuration, 1801);
        receive_state_changes();
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->Reason(), Reason::machineHasTimedout);
        // The reset names the silent machine.
        EXPECT_EQ(reset->clientThatLeft.machineId, 2u);
    });
}

TEST(OnlinePause, AClientsPausePausesTheHostAndTheHostCannotEndIt)
{
    run_in_fresh_process([] {
        install_host_with_client();
        GlobalState()->set_SessionMode(SessionModeEnum::gameplay);
        auto slots = message_from<NewAllPlayerSlotsMessage>(2, 9);
        // The message needs its own copy of the table. Sharing the host's would let the edits
        // below change the host directly, and the checks would prove nothing.
        slots->slots = reflection::deep_clone(all_internal_player_slots());
        // Slot 1 belongs to machine 2, so this is the one change in the message that it may make.
        slots->slots->slotArray[1]->gameplayStatus = GameplayStatusEnum::pause;
        slots->slots->slotArray[0]->type = PlayerSlotTypeEnum::undetermined;  // a client cannot rewrite the table
        execute_message(slots, MachineId_s{2});
        EXPECT_TRUE(IsPaused());
        EXPECT_EQ(all_internal_player_slots()->slotArray[0]->type, PlayerSlotTypeEnum::localToMaster);
        // The host's call returns true, yet the game stays paused because the client's slot still
        // holds its pause.
        EXPECT_TRUE(end_pause());
        EXPECT_TRUE(IsPaused());
    });
}

// The bound on input messages waiting in a tick is counted per sender, so
// one member's flood never takes the place of another's inputs.
TEST(OnlineLockstep, OneSendersFloodOfInputMessagesLeavesAnotherSendersInputsWaiting)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_host_with_client();
        // Makes room for a second remote player and gives that place to machine 3. The store's
        // member list must name it too, and this is done before play starts.
        host_set_online_player_count(2);
        assign_online_player(std::make_shared<MachineControllerPair>(MachineId_s{3}, 0));
        store.members = {1, 2, 3};
        master_start_gameplay_session();
        // Machine 2 holds player 1's slot, machine 3 player 2's.
        const auto inputs_of = [](uint64_t machine) {
            auto input = message_from<PlayerInputContextArrayMessage>(machine, 9);
            input->playerId = static_cast<int32_t>(machine) - 1;
            // The messages carry the running session's id, so that they are judged by the waiting
            // bound and not as part of some other session.
            input->sessionId = GlobalState()->SessionId();
            input->inputArray.Add({1, 1});
            return input;
        };
        LogLinesSince since;
        // Ten more than the bound, all from machine 3, so its last ones are refused.
        for (int32_t i = 0; i < maxPendingMessages + 10; ++i) execute_message(inputs_of(3), MachineId_s{3});
        // Sent after the flood on purpose: with one bound shared by the senders there would be no
        // room left for it.
        execute_message(inputs_of(2), MachineId_s{2});
        EXPECT_TRUE(logged(since, "Dropped PlayerInputContextArrayMessage from steamGamerId: 3: too many input messages waiting"));
        EXPECT_FALSE(logged(since, "from steamGamerId: 2:"));
    });
}

TEST(OnlineLockstep, APeerContradictingItsInputsEndsTheSessionNamingIt)
{
    run_in_fresh_process([] {
        install_host_with_client();
        master_start_gameplay_session();
        auto input = message_from<PlayerInputContextArrayMessage>(2, 9);
        input->playerId = 1;
        input->sessionId = GlobalState()->SessionId();
        input->inputArray.Add({1, 1});
        // Stores {1, 1} for player 1 at frame 0.
        delayed_execute(*input, MachineId_s{2});
        // The same frame again with another value. A plain repeat is harmless, but here the two
        // machines would step different games.
        input->inputArray[0] = {2, 2};
        LogLinesSince since;
        delayed_execute(*input, MachineId_s{2});
        EXPECT_TRUE(logged(since, "Received inputs that are different from stored inputs! for player 1 at frame 0."));
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        // A contradiction uses the same reason as a time-out. The machine id tells who caused it,
        // and the session is already offline.
        EXPECT_EQ(reset->Reason(), Reason::machineHasTimedout);
        EXPECT_EQ(reset->clientThatLeft.machineId, 2u);
        EXPECT_TRUE(IsOffline());
    });
}

// Before its first tick the host's send frame is -1: a peer may send up to
// frame 0 + the input delay (10) + a window (22).
TEST(OnlineLockstep, InputsPastTheLockstepWindowAreDroppedStoringNothingAndTheSessionGoesOn)
{
    run_in_fresh_process([] {
        install_host_with_client();
        master_start_gameplay_session();
        auto input = message_from<PlayerInputContextArrayMessage>(2, 9);
        input->playerId = 1;
        input->sessionId = GlobalState()->SessionId();
        // A full window of 22 inputs, so the first message covers frames 0 to 21.
        for (int32_t i = 0; i < 22; ++i) input->inputArray.Add({1, 1});
        delayed_execute(*input, MachineId_s{2});
        // 11 + 22 - 1 = 32, which is 0 + 10 + 22. Frames 11 to 21 are sent twice with the same
        // values, which is allowed.
        input->firstFrameId = 11;  // its last frame, 32, is the last the window holds
        delayed_execute(*input, MachineId_s{2});
        // Frames 0 to 32 make 33.
        EXPECT_EQ(lockstep().replay->MaxFrameCount(), 33);
        LogLinesSince since;
        // Frames 12 to 33 pass the limit by one. The message is dropped whole rather than trimmed,
        // and the count stays at 33.
        input->firstFrameId = 12;
        delayed_execute(*input, MachineId_s{2});
        // A frame this far out would otherwise make the replay grow to millions of entries for one
        // small message.
        input->firstFrameId = 5'580'000;
        delayed_execute(*input, MachineId_s{2});
        EXPECT_EQ(lockstep().replay->MaxFrameCount(), 33);
        EXPECT_TRUE(logged(since, "Dropped PlayerInputContextArrayMessage from steamGamerId: 2: inputs beyond the lockstep window"));
        // Unlike contradicting inputs, inputs that are too early do not end the session.
        EXPECT_EQ(should_reset(), nullptr);
    });
}

}  // namespace

namespace {

// Storage that grew with the length of the game would show up as a later tick allocating more than
// an early one.
TEST(OnlineLockstep, AnOnlineTickAllocatesAsMuchLateInAGameAsEarly)
{
    run_in_fresh_process([] {
        test_support::ScriptedOnlineGame game;
        const auto allocations_of_a_tick = [&] {
            // The remote side ticks before the counter exists, so only the local machine's
            // allocations are counted.
            game.remote_tick();
            AllocationCounter counter;
            game.local_tick();
            return counter.count();
        };
        // The first 200 ticks are not compared, which leaves time for start-up allocations to
        // settle.
        for (int i = 0; i < 200; ++i) allocations_of_a_tick();
        const uint64_t early = allocations_of_a_tick();
        for (int i = 0; i < 3000; ++i) allocations_of_a_tick();
        EXPECT_EQ(allocations_of_a_tick(), early);
        // 200 + 1 + 3000 + 1 ticks make 3202, so the confirmed game may trail by at most 12
        // frames. Without this a stalled game could pass with equal counts.
        EXPECT_GE(online::ConfirmedState()->framesElapsed(), 3190);
    });
}

}  // namespace

namespace {

TEST(OnlineLobby, AMachineLeavingAnOpenLobbyFreesItsPlaceAndAClosedLobbyEnds)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_host_with_client();
        // The store no longer lists machine 2, which is how a departure shows itself.
        store.members = {1};
        receive_state_changes();
        EXPECT_EQ(should_reset(), nullptr);
        // The slot stays one for a remote player and just loses its machine, so the next to join
        // can be given slot 1.
        EXPECT_EQ(get_player_slot(1)->SlotType(), PlayerSlotTypeEnum::distantToMaster);
        EXPECT_FALSE(get_player_slot(1)->IsAssigned());
        EXPECT_EQ(get_free_online_player_slot(), 1);
    });
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_host_with_client();
        // Closed while machine 2 is still a member. From then on its place cannot be filled again,
        // so its leaving ends the session.
        close_host_lobby();
        store.members = {1};
        receive_state_changes();
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->Reason(), Reason::playerLeftAClosedLobby);
        EXPECT_EQ(reset->clientThatLeft.machineId, 2u);
    });
}

// The host's slot table can name a machine before a client's store lists it
// among the lobby's members (a busy machine's member list lags): it is on its
// way in, and the closed lobby ends only once it has been seen and is gone.
TEST(OnlineLobby, AClosedLobbyEndsForAClientWhenAMachineLeftNotWhenItsMemberListDoesNotShowItYet)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_client_of_host_1();
        ASSERT_TRUE(IsClient());
        all_internal_player_slots()->lobbyIsClosed = true;
        // A reference into the live table: the lines below act as if the host's table had just
        // named machine 3.
        const std::shared_ptr<InternalPlayerSlot>& third = all_internal_player_slots()->slotArray[2];
        third->type = PlayerSlotTypeEnum::distantToMaster;
        third->machineAndController = std::make_shared<MachineControllerPair>(MachineId_s{3}, 0);

        receive_state_changes();
        EXPECT_EQ(should_reset(), nullptr) << "machine 3 is not listed yet";
        // Being listed once is what turns a later absence into a departure.
        store.members = {1, 2, 3};
        receive_state_changes();
        EXPECT_EQ(should_reset(), nullptr);
        store.members = {1, 2};
        receive_state_changes();
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        // The reason speaks of the host although machine 1 is still there. The id beside it gives
        // the machine that really left, 3.
        EXPECT_EQ(reset->Reason(), Reason::hostHasLeftTheGame);
        EXPECT_EQ(reset->clientThatLeft.machineId, 3u);
    });
}

TEST(OnlineLobby, AHostInTheMenusSendsItsSlotTableEveryTick)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_host_with_client();
        for (int tick = 0; tick < 3; ++tick) {
            // Cleared before each tick, so a packet from an earlier tick cannot count for this
            // one.
            store.sent.clear();
            receive_state_changes();
            // A reliable packet to machine 2 is taken as the table. The nested any_of stops at the
            // first match.
            const bool sentTable = std::any_of(store.sent.begin(), store.sent.end(), [](const ScriptedStoreClient::SentPacket& packet) {
                return packet.user == 2 && packet.type == platform::P2PSendType::reliable;
            });
            EXPECT_TRUE(sentTable) << tick;
        }
    });
}

TEST(OnlineJoin, AStartMessageBeforeTheStoreReportsTheLobbyWaitsForIt)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_machine(2);
        // The join is asked for, but the store's lobby is not set until later, so the start
        // message arrives too soon.
        client_start_join_lobby(LobbyId_s(9));
        store.deliver(1, envelope(message_from<HostToClientStartGameJoinSequenceMessage>(1, 9)));
        LogLinesSince since;
        receive_state_changes();
        EXPECT_TRUE(logged(since, "start join sequence received, was not a client yet"));
        // The early message must not move the join on, nor make it fail.
        EXPECT_EQ(CurrentLobbyJoinState(), LobbyJoinStateEnum::platformJoinLobbyPending);
        store.lobby = 9;
        store.owner = 1;
        store.members = {1, 2};
        // The start message is not delivered a second time, so it must have been kept since the
        // tick before.
        receive_state_changes();  // the lobby check makes this machine a client
        EXPECT_EQ(CurrentLobbyJoinState(), LobbyJoinStateEnum::waitingForGameJoinRequestResponse);
        EXPECT_EQ(get_host_machine_id().machineId, 1u);
    });
}

TEST(OnlineJoin, AHostStateThatCannotStartAGameEndsTheSessionNotTheTick)
{
    run_in_fresh_process([] {
        ScriptedStoreClient& store = install_client_of_host_1();
        ASSERT_TRUE(IsClient());
        // Takes the place of the function that builds the game, so starting play fails just as it
        // would with a bad state from the host.
        newSteppedGameHandler = []() -> std::shared_ptr<SteppedGame> { throw Exception("startState.playerArray[0] is not playing"); };
        auto state = message_from<NewMetaGameGlobalStateMessage>(1, 9);
        state->metaGameState = std::make_shared<MetaGameGlobalState>();
        // Gameplay mode with a session id is what makes the client try to build the game.
        state->metaGameState->set_SessionMode(SessionModeEnum::gameplay);
        state->metaGameState->set_SessionId(1);
        // Delivered through the store rather than executed directly, so the exception arises
        // inside the tick that has to contain it.
        store.deliver(1, envelope(state));
        EXPECT_NO_THROW(receive_state_changes());
        const auto reset = should_reset();
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->Reason(), Reason::machineHasTimedout);
        // The sender of the state, host 1, is named as the cause, again under the time-out reason.
        EXPECT_EQ(reset->clientThatLeft.machineId, 1u);
    });
}

}  // namespace
