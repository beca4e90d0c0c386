#pragma once
// This process as the host of an online game (machine 1, controller 0 in
// slot 0, lobby 9) with machine 2's controller 0 in slot 1, over a scripted
// store, stepping the hashing stand-in game. Shared by the session tests and
// the fuzz target of the message loop.

#include "platform/online/online_messages.h"
#include "support/scripted_store_client.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace test_support {

// Installs the record model, a scripted store for `user` (logged on) and a
// fresh session; the store stays owned by the platform layer.
ScriptedStoreClient& install_online_machine(uint64_t user);
ScriptedStoreClient& install_online_host_with_client();
// One packet as the transport carries it: the serialised envelope of the
// serialised message.
std::vector<uint8_t> envelope_bytes(const std::shared_ptr<online::NetworkMessage>& message);

}  // namespace test_support

namespace test_support {

// A host (machine 1, slot 0) whose game runs with three remote players
// (machines 2 to 4 in slots 1 to 3); remote_tick stores their next input as
// if it had arrived, and local_tick runs the online part of a logic tick.
class ScriptedOnlineGame {
public:
    ScriptedOnlineGame();
    void remote_tick();
    void local_tick();
    int64_t ticks() const { return _ticks; }

private:
    int64_t _ticks = 0;
    int32_t _remoteFrames = 0;
};

}  // namespace test_support
