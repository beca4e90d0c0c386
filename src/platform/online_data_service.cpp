/*
 * Runs the store's work for one tick and keeps globalLobbyState in step with the lobby the store
 * reports. receive_online_data drives the helpers in a fixed order: callbacks and networking run
 * first, so check_lobby judges the lobby as it stands after them. The two counters and the startup
 * flag last for the whole process, and the counters count calls, not time. Without a store client
 * the call stops after the logged-on check and the byte count reset.
 */
#include "platform/online_data_service.h"

#include "core/number_text.h"
#include "core/utils_log.h"
#include "platform/p2p_transport.h"
#include "framework/performance_counter.h"
#include "framework/process_command_line.h"
#include "platform/store_leaderboards.h"
#include "platform/store_lobbies.h"
#include "platform/store_services.h"

#include <charconv>

namespace platform {

namespace {

int32_t isLoggedOnCheckCounter = 0;
int32_t runCallbacksCounter = 0;
bool didJoinStartupLobby = false;


void log_online(const std::string& message, utils::LogImportanceEnum importance)
{
    utils::log_write_line("online", message, importance);
}

// Skips calls while the counter runs down, then pumps and sets the next pause: 10 skipped calls as
// a rule, 60 after a slow pump, so a store that stalls the tick is called less often.
void pump_callbacks(StoreClient& client)
{
    if (runCallbacksCounter > 0) {
        --runCallbacksCounter;
        return;
    }
    const PerformanceCounter& counter = performance_counter();
    const int64_t start = counter.read();
    client.run_callbacks();
    // The ticks are subtracted as integers before the conversion to double. With a frequency of
    // 10,000,000, 90,000 ticks give 9 ms, which is over the limit.
    const float ms = static_cast<float>(static_cast<double>(counter.read() - start) * 1000.0 / static_cast<double>(counter.frequency));
    if (ms > 8.0f) {
        utils::log_write_line("Steamworks", "SteamAPI_RunCallbacks is slow, took " + utils::to_string(ms),
                              utils::LogImportanceEnum::error);
        runCallbacksCounter = 60;
    } else {
        runCallbacksCounter = 10;
    }
}

// With both a lobby and a connection, moves the state forward and returns. Otherwise it leaves any
// lobby still held and falls back to offline where the state no longer holds.
void check_lobby(StoreClient& client)
{
    const uint64_t lobby = client.current_lobby();
    const bool connected = online_service_is_connected();
    if (lobby != 0 && connected) {
        switch (globalLobbyState) {
        case GlobalLobbyStateEnum::offline:
            log_online("Went directly from offline to being in a client lobby " + std::to_string(lobby) +
                           ", should be because of an accepted invitation.",
                       utils::LogImportanceEnum::warning);
            globalLobbyState = GlobalLobbyStateEnum::client;
            break;
        case GlobalLobbyStateEnum::connectingAsHost:
            log_online("is in host lobby " + std::to_string(lobby), utils::LogImportanceEnum::info);
            globalLobbyState = GlobalLobbyStateEnum::host;
            // Reached once per hosting, since the state has already moved to host and the next
            // call takes another case.
            if (client.lobby_type() == LobbyTypeEnum::privateLobby) start_friend_invite();
            break;
        case GlobalLobbyStateEnum::connectingAsClient:
            // The state stays at connecting while the local user owns the reported lobby, and
            // turns to client only once the owner is someone else.
            if (client.lobby_owner() != client.local_user()) {
                log_online("is in client lobby " + std::to_string(lobby), utils::LogImportanceEnum::info);
                globalLobbyState = GlobalLobbyStateEnum::client;
            }
            break;
        case GlobalLobbyStateEnum::host:
        case GlobalLobbyStateEnum::client:
            break;
        }
        return;
    }
    if (lobby != 0) client.leave_lobby();
    const auto drop = [](const char* message) {
        log_online(message, utils::LogImportanceEnum::error);
        globalLobbyState = GlobalLobbyStateEnum::offline;
    };
    switch (globalLobbyState) {
    case GlobalLobbyStateEnum::connectingAsHost:
        // Having no lobby yet is normal while connecting, so only a lost connection ends this
        // state; host and client below are dropped with or without one.
        if (!connected) drop("was connecting as host, online services are disconnected, resetting the global lobby state");
        break;
    case GlobalLobbyStateEnum::connectingAsClient:
        if (!connected) drop("was connecting as client, online services are disconnected, resetting the global lobby state");
        break;
    case GlobalLobbyStateEnum::host:
        drop("was host, not in lobby, resetting the global lobby state");
        break;
    case GlobalLobbyStateEnum::client:
        drop("was client, not in lobby, resetting the global lobby state");
        break;
    case GlobalLobbyStateEnum::offline:
        break;
    }
}

void join_startup_lobby_once(StoreClient& client)
{
    if (didJoinStartupLobby) return;
    // Set before the arguments are read, so a bad id or a failed join is not tried again on the
    // next tick.
    didJoinStartupLobby = true;
    const std::vector<std::string> arguments = commandLineArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "+connect_address") {
            const std::string address = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
            if (!client.join_lobby_at(address))
                log_online("+connect_address: this store cannot join \"" + address + "\"", utils::LogImportanceEnum::error);
            return;
        }
        if (arguments[i] != "+connect_lobby") continue;
        uint64_t lobby = 0;
        const std::string text = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), lobby);
        // The whole text must be one unsigned number: "12x" stops before the end and "-5" does not
        // parse. Zero is refused because check_lobby takes it to mean no lobby.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || lobby == 0) {
            log_online("+connect_lobby needs a lobby id, got \"" + text + "\"", utils::LogImportanceEnum::error);
            return;
        }
        client.join_lobby(lobby);
        return;
    }
}

}  // namespace

std::function<std::vector<std::string>()> commandLineArguments = process_command_line;

void receive_online_data()
{
    StoreClient* client = store_client();
    if (isLoggedOnCheckCounter > 0) {
        --isLoggedOnCheckCounter;
    } else {
        isLoggedOnCheckCounter = 60;
        // A missing client counts as logged off.
        isLoggedOn = client && client->logged_on();
    }
    reset_byte_sent_per_frame();
    if (!client) return;
    pump_callbacks(*client);
    client->update_networking();
    check_lobby(*client);
    // Comes after check_lobby, so a join begun here is first looked at on the next call.
    join_startup_lobby_once(*client);
    update_leaderboard_requests();
}

}  // namespace platform
