#include "store/store_client_factory.h"

#include "core/utils_log.h"
#include "store/loopback/loopback_store_client.h"
#include "store/loopback/record_text.h"
#include "store/loopback/runtime_folder.h"

#include <cstdlib>

namespace platform {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::unique_ptr<StoreClient> refuse(const std::string& why)
{
    utils::log_write_line("online", "loopback store not started, playing offline: " + why, utils::LogImportanceEnum::error);
    return nullptr;
}

}  // namespace

std::unique_ptr<StoreClient> create_store_client_from_environment(const std::string& saveFolder)
{
    if (variable("KEX_STORE") != "loopback") return nullptr;
    loopback::LoopbackUser user;
    if (!loopback::parse_u64(variable("KEX_STORE_USER"), user.id) || user.id == 0)
        return refuse("KEX_STORE_USER is not a non-zero 64-bit number");
    user.name = variable("KEX_STORE_NAME");
    if (user.name.empty()) user.name = "user " + std::to_string(user.id);
    user.hasAvatar = variable("KEX_STORE_AVATAR") != "none";
    loopback::FaultSettings faults;
    if (const std::string text = variable("KEX_STORE_FAULTS"); !text.empty()) {
        const auto parsed = loopback::FaultSettings::parse(text);
        if (!parsed) return refuse("KEX_STORE_FAULTS is not \"seed,loss,reorder,duplicate\"");
        faults = *parsed;
    }
    std::string error;
    const auto runtimeFolder = loopback::open_runtime_folder(error);
    if (!runtimeFolder) return refuse(error);
    auto client = loopback::LoopbackStoreClient::start(*runtimeFolder, saveFolder, user, faults, error);
    if (!client) return refuse(error);
    return client;
}

}  // namespace platform
