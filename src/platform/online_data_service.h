#pragma once
// platform::receive_online_data: the per-frame store service, the first
// thing of every tick's online receive (and once more at shutdown), in order:
//   1. the logged-on query, on the first call and then every 61st;
//   2. the tick's byte count starts again;
//   3. without a store client, nothing more;
//   4. the store's callback pump, every 11th call, every 61st after a pump
//      slower than 8 ms ("SteamAPI_RunCallbacks is slow, took {ms}",
//      "Steamworks", error), timed on the performance counter;
//   5. the store's networking update, which delivers packets to
//      on_p2p_data_received (p2p_transport.h);
//   6. the lobby check: the platform lobby state follows the store's current
//      lobby (a private host lobby opens the friend-invite overlay once it
//      is reported);
//   7. once per process, "+connect_lobby <id>" on the command line joins that
//      lobby (an id that is missing or no unsigned number is logged and
//      ignored); "+connect_address HOST:PORT" joins the lobby a machine
//      holds at that address (a store that cannot join by address logs it);
//   8. the leaderboard requests.
//
// Threads: the main thread.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The process's command line (program name first); replaceable.
extern std::function<std::vector<std::string>()> commandLineArguments;

void receive_online_data();

}  // namespace platform
