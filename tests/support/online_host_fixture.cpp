/*
 * Puts the process-wide online state into the role of a host with remote players.
 * install_online_machine lays the base, and both host setups add to it in the same order: local
 * player, player count, remote players, lobby, then host mode. ScriptedOnlineGame also starts the
 * gameplay session, after which remote_tick and local_tick move it forward. Nearly all of this
 * state is global; the class itself keeps only its two counters.
 */
#include "support/online_host_fixture.h"

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "persistence/serialization_entry_points.h"
#include "platform/online/global_state.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "platform/online_data_service.h"
#include "platform/p2p_transport.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"
#include "schema/network_data.h"
#include "support/hashing_stepped_game.h"

namespace test_support {

ScriptedStoreClient& install_online_machine(uint64_t user)
{
    program::install_serializer_delegates();
    auto client = std::make_unique<ScriptedStoreClient>();
    // Taken before the pointer is moved away. The move hands over ownership but leaves the object
    // where it is, so the reference stays valid for as long as the platform layer keeps the
    // client.
    ScriptedStoreClient& store = *client;
    store.user = user;
    platform::install_store_client(std::move(client));
    platform::p2pDataReceivedHandler = platform::on_p2p_data_received;
    platform::commandLineArguments = [] { return std::vector<std::string>{"kex4"}; };
    platform::isLoggedOn = true;
    online::initialize();
    // The seed is read when a game is created, not here, so each new game gets the seed that the
    // global state holds at that moment.
    online::newSteppedGameHandler = [] { return std::make_shared<HashingSteppedGame>(online::GlobalState()->randomSeed); };
    return store;
}

ScriptedStoreClient& install_online_host_with_client()
{
    ScriptedStoreClient& store = install_online_machine(1);
    online::assign_controller_to_new_local_player(0);
    // The number passed matches the remote players assigned next, without the local one: 1 here, 3
    // in ScriptedOnlineGame.
    online::host_set_online_player_count(1);
    online::assign_online_player(std::make_shared<online::MachineControllerPair>(MachineId_s{2}, 0));
    store.lobby = 9;
    store.owner = 1;
    store.members = {1, 2};
    platform::globalLobbyState = GlobalLobbyStateEnum::host;
    online::set_GlobalMode(online::GlobalModeEnum::host);
    return store;
}

// Serialises twice: the message becomes the payload, and the envelope around it carries machine id
// 1 and the payload's length. The result is copied out, so it does not depend on the serialiser's
// array.
std::vector<uint8_t> envelope_bytes(const std::shared_ptr<online::NetworkMessage>& message)
{
    const Array<uint8_t> payload = reflection::bin_serialize_to_memory(box(message));
    const NetworkData_s data{MachineId_s{1}, payload, payload.Length(), 0, 0};
    const Array<uint8_t> bytes = reflection::bin_serialize_to_memory(box(data));
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.Length());
}

}  // namespace test_support

namespace test_support {

ScriptedOnlineGame::ScriptedOnlineGame()
{
    ScriptedStoreClient& store = install_online_machine(1);
    store.keepSent = false;
    online::assign_controller_to_new_local_player(0);
    online::host_set_online_player_count(3);
    for (uint64_t machine = 2; machine <= 4; ++machine)
        online::assign_online_player(std::make_shared<online::MachineControllerPair>(MachineId_s{machine}, 0));
    store.lobby = 9;
    store.owner = 1;
    store.members = {1, 2, 3, 4};
    platform::globalLobbyState = GlobalLobbyStateEnum::host;
    online::set_GlobalMode(online::GlobalModeEnum::host);
    online::master_start_gameplay_session();
    online::receive_state_changes();  // the change check sees the game
}

void ScriptedOnlineGame::remote_tick()
{
    // All three players get the same frame number, and the counter moves on only after the last of
    // them. The first byte differs by player and wraps at 256: frame 100 gives 100, 200 and, for
    // player 3, 300 - 256 = 44.
    for (int32_t player = 1; player <= 3; ++player)
        online::online_add_replay_frame(player, _remoteFrames, {static_cast<uint8_t>(_remoteFrames * player), 1});
    ++_remoteFrames;
}

// State changes are taken in first, then the local input is set, because the last call sends it
// and steps the game. _ticks counts apart from _remoteFrames, so a test can let the remote inputs
// run ahead or fall behind.
void ScriptedOnlineGame::local_tick()
{
    online::receive_state_changes();
    online::set_local_player_inputs(0, {static_cast<uint8_t>(_ticks), 3});
    online::send_inputs_and_global_state_changes_and_update_game_state();
    ++_ticks;
}

}  // namespace test_support
