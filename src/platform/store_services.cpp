/*
 * Owns the single store client and the logged-on flag that the platform calls consult. Installing
 * a client clears the flag, hooks up the callbacks and starts listening; from then on names,
 * identity and achievements use the client only while the flag is set, whereas the profile overlay
 * and the stats reset ask only for a client. Achievements go from name to table position to store
 * id.
 */
#include "platform/store_services.h"

#include "core/exceptions.h"
#include "core/utils_log.h"
#include "framework/data_folders.h"
#include "platform/p2p_transport.h"
#include "platform/store_callbacks.h"
#include "store/store_client_factory.h"
#include "framework/xna_host.h"

#include <algorithm>

namespace platform {

bool isLoggedOn = false;
bool pauseGameWhenWindowsLoseFocus = true;
P2PDataHandler p2pDataReceivedHandler;

namespace {

std::unique_ptr<StoreClient> client;
StoreCallbacks callbacks;

}  // namespace

int32_t init_online_services()
{
    // Set before the client is created, so even the first packet received finds a handler.
    p2pDataReceivedHandler = on_p2p_data_received;
    install_store_client(create_store_client_from_environment(get_save_file_path("")));
    return 0;
}

void install_store_client(std::unique_ptr<StoreClient> newClient)
{
    // The assignment destroys the previous client; the flag is cleared even when none replaces it.
    client = std::move(newClient);
    isLoggedOn = false;
    if (!client) return;
    client->add_listener(&callbacks);
    client->listen(0);
}

StoreClient* store_client() { return client.get(); }

void shutdown() { client.reset(); }

void update() {}

bool online_service_is_connected() { return isLoggedOn; }

MachineId_s LocalMachine()
{
    if (!online_service_is_connected()) return {};
    return {client->local_user()};
}

std::string get_machine_display_name(MachineId_s machine)
{
    if (online_service_is_connected()) return client->persona_name(machine.machineId);
    return "steamGamerId: " + std::to_string(machine.machineId);
}

void show_gamer_profile(MachineId_s machine)
{
    if (client) client->open_profile_overlay(machine.machineId);
}

bool ShouldPause() { return pauseGameWhenWindowsLoseFocus && !xna::get_MainWindowIsActive(); }

void set_rich_presence(const std::string&, const std::string&) {}
void stat_add(const std::string&, int32_t) {}
void stat_add(const std::string&, float) {}
void stat_max(const std::string&, int32_t) {}
void stat_max(const std::string&, float) {}

void reset_stats()
{
    if (client) client->reset_all_stats(true);
}

// Compares text, not pointers, because name is a std::string.
int32_t get_achievement_id(const std::string& name)
{
    const auto found = std::find(achievementNameArray.begin(), achievementNameArray.end(), name);
    return found == achievementNameArray.end() ? -1 : static_cast<int32_t>(found - achievementNameArray.begin());
}

// Store ids start at 1: "campaign_ruko" at position 0 gives "1", "survival_lvl_big" at position 44
// gives "45".
std::string get_achievement_api_name(int32_t id) { return std::to_string(id + 1); }

bool set_achievement(const std::string& name, int32_t /*player*/, int32_t /*controller*/)
{
    const int32_t id = get_achievement_id(name);
    // Raised before the connection check, so a misspelt name fails offline too.
    if (id < 0) throw Exception("Invalid achievement internal id");
    if (!online_service_is_connected()) return false;
    return client->unlock_achievement(get_achievement_api_name(id));
}

}  // namespace platform
