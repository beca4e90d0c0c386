/*
 * Turns environment variables into at most one store client, with null meaning that the game plays
 * offline. The store name selects a LAN or a loopback branch, and each branch returns at the first
 * setting or folder that fails, before a client exists. Refusals go through one logging helper
 * that returns null, so the caller gets the same null for a store nobody asked for and one that
 * failed; only the log tells them apart.
 */
#include "store/store_client_factory.h"

#include "core/utils_log.h"
#include "store/lan/lan_store_client.h"
#include "store/lan/lan_user.h"
#include "store/loopback/loopback_store_client.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <cstdlib>

namespace platform {

namespace {

std::string variable(const char* name)
{
    // getenv gives null for an unset variable, which std::string must not be built from; unset and
    // empty therefore look the same to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<StoreClient> refuse(const std::string& store, const std::string& why)
{
    utils::log_write_line("online", store + " store not started, playing offline: " + why, utils::LogImportanceEnum::error);
    return nullptr;
}

std::unique_ptr<StoreClient> start_lan_store(const std::string& saveFolder)
{
    std::string error;
    const auto id = lan::kept_user_id(saveFolder, error);
    if (!id) return refuse("LAN", error);
    lan::LanSettings settings;
    if (const std::string port = variable("KEX_STORE_PORT"); !port.empty()) {
        int32_t parsed = 0;
        // The range check keeps the cast below lossless: 65536 would otherwise become port 0.
        if (!loopback::parse_i32(port, parsed) || parsed < 1 || parsed > 0xffff)
            return refuse("LAN", "KEX_STORE_PORT is not a port number");
        settings.lobbyPort = static_cast<uint16_t>(parsed);
    }
    std::string name = variable("KEX_STORE_NAME");
    // Id 1234567 gives "player 4567" and id 20003 gives "player 3", so two users can share a
    // default name.
    if (name.empty()) name = "player " + std::to_string(*id % 10000);
    return std::make_unique<lan::LanStoreClient>(saveFolder, lan::LanUser{*id, name}, std::move(settings));
}

}  // namespace

std::unique_ptr<StoreClient> create_store_client_from_environment(const std::string& saveFolder)
{
    const std::string store = variable("KEX_STORE");
    if (store == "lan") return start_lan_store(saveFolder);
    if (store != "loopback") return nullptr;
    loopback::LoopbackUser user;
    if (!loopback::parse_u64(variable("KEX_STORE_USER"), user.id) || user.id == 0)
        return refuse("loopback", "KEX_STORE_USER is not a non-zero 64-bit number");
    user.name = variable("KEX_STORE_NAME");
    if (user.name.empty()) user.name = "user " + std::to_string(user.id);
    user.hasAvatar = variable("KEX_STORE_AVATAR") != "none";
    loopback::FaultSettings faults;
    if (const std::string text = variable("KEX_STORE_FAULTS"); !text.empty()) {
        const auto parsed = loopback::FaultSettings::parse(text);
        if (!parsed) return refuse("loopback", "KEX_STORE_FAULTS is not \"seed,loss,reorder,duplicate\"");
        faults = *parsed;
    }
    std::string error;
    const auto runtimeFolder = loopback::open_runtime_folder(error);
    if (!runtimeFolder) return refuse("loopback", error);
    auto client = loopback::LoopbackStoreClient::start(*runtimeFolder, saveFolder, user, faults, error);
    if (!client) return refuse("loopback", error);
    return client;
}

}  // namespace platform
