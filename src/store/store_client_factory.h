#pragma once
// Which store client the process runs, from the environment:
//   KEX_STORE=loopback   the loopback store (store/loopback/), with
//     KEX_STORE_USER     the user's 64-bit id in decimal (required, not 0),
//     KEX_STORE_NAME     the persona name (default "user " and the id),
//     KEX_STORE_AVATAR   "none" for a user without avatar picture,
//     KEX_STORE_FAULTS   "seed,loss,reorder,duplicate" (probabilities 0 to 1)
//                        for the packet fault injector (default: none);
//   KEX_STORE=lan        the LAN store (store/lan/): the user id is made once
//                        and kept in the save folder, with
//     KEX_STORE_NAME     the persona name (default "player " and a number),
//     KEX_STORE_PORT     the port a hosted lobby listens on (default 27800);
//   anything else, or nothing: no client (offline), so a plain start sends
//   nothing on any network.
// A store that cannot start (bad variables, unsafe runtime folder)
// logs why and leaves the process offline.

#include "store/store_client.h"

#include <memory>
#include <string>

namespace platform {

std::unique_ptr<StoreClient> create_store_client_from_environment(const std::string& saveFolder);

}  // namespace platform
