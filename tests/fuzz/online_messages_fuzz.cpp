// libFuzzer target of the online message loop: each input is one packet
// from a peer of a running online game (this process hosting, machine 2 in
// slot 1), delivered by the store and taken by the per-tick receive, which
// reads the envelope, the message, checks its sender and executes it,
// inputs included. Whatever the bytes, the tick goes on: nothing escapes
// the receive, and the slot table passes the check a client makes of the
// tables its host sends.

#include "fuzz_support.h"
#include "platform/online/online_messaging.h"
#include "platform/online/online_session.h"
#include "platform/online/player_slots.h"
#include "support/online_host_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScriptedStoreClient& store = []() -> ScriptedStoreClient& {
        ScriptedStoreClient& made = test_support::install_online_host_with_client();
        online::master_start_gameplay_session();
        return made;
    }();
    if (size == 0) return 0;
    // The first byte picks the machine the transport reports: the client, a
    // stranger or this machine itself.
    const uint64_t senders[] = {2, 3, 1};
    store.deliver(senders[data[0] % 3], std::vector<uint8_t>(data + 1, data + size));
    try {
        online::receive_state_changes();
        online::send_inputs_and_global_state_changes_and_update_game_state();
    } catch (const std::exception& error) {
        fuzz::finding(std::string("the tick raised: ") + error.what());
    }
    const auto& table = online::all_internal_player_slots();
    fuzz::check(table && !online::check_received_slots(*table), "the host's slot table fails the check of a received one");
    return 0;
}
