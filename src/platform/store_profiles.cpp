/*
 * Turns avatar requests into ready user profiles. A start call puts a pending entry in one map
 * keyed by machine id and asks the store client for the image; the answer comes back later under
 * the same id, and on_avatar_loaded fills that entry with pixels, name and texture. The getters
 * only read the map, through one lookup that hides it while offline.
 */
#include "platform/store_profiles.h"

#include "core/utils_log.h"
#include "platform/store_services.h"

#include <iterator>
#include <random>

namespace platform {

std::map<uint64_t, std::shared_ptr<UserProfileRequest>> userProfileRequestByMachine;

namespace {

void log_online(const std::string& message) { utils::log_write_line("Online", message, utils::LogImportanceEnum::info); }

// Needs a non-empty map: with no entries, size() - 1 would wrap around to a huge upper bound.
// Erasing drops only the map's reference, so a caller still holding the request keeps it.
void evict_one_request()
{
    std::mt19937_64 generator(std::random_device{}());
    std::uniform_int_distribution<size_t> pick(0, userProfileRequestByMachine.size() - 1);
    userProfileRequestByMachine.erase(std::next(userProfileRequestByMachine.begin(), static_cast<ptrdiff_t>(pick(generator))));
}

// The sides are checked before the product, so a negative one is never cast to size_t; a 64x64
// image must carry exactly 16384 bytes.
bool image_is_consistent(const AvatarImage& image)
{
    return image.width > 0 && image.height > 0 && image.width <= maxAvatarSide && image.height <= maxAvatarSide &&
           image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

void start_get_user_profile(MachineId_s machine)
{
    if (!online_service_is_connected() || userProfileRequestByMachine.contains(machine.machineId)) return;
    // Makes room before inserting, so the new request cannot be the victim: 128 entries drop to
    // 127, then return to 128.
    if (static_cast<int32_t>(userProfileRequestByMachine.size()) >= maxUserProfileRequestCount) evict_one_request();
    auto request = std::make_shared<UserProfileRequest>();
    request->machineId = machine;
    request->requestStatus = RequestStatusEnum::pending;
    userProfileRequestByMachine[machine.machineId] = request;
    store_client()->request_avatar(machine.machineId);
}

void on_avatar_loaded(MachineId_s machine, const AvatarImage* image)
{
    if (!image) {
        log_online("No Avatar for steam id: " + std::to_string(machine.machineId));
        return;
    }
    const auto found = userProfileRequestByMachine.find(machine.machineId);
    // An answer can outlive its request, since eviction does not cancel the fetch.
    if (found == userProfileRequestByMachine.end()) {
        log_online("User request not found");
        return;
    }
    if (!image_is_consistent(*image)) {
        log_online("Avatar of steam id " + std::to_string(machine.machineId) + " refused: " +
                   std::to_string(image->width) + "x" + std::to_string(image->height) + " with " +
                   std::to_string(image->rgba.size()) + " bytes");
        return;
    }
    UserProfileRequest& request = *found->second;
    request.requestStatus = RequestStatusEnum::success;
    request.avatarImage = *image;
    auto profile = std::make_shared<UserProfile>();
    profile->machineId = machine;
    profile->displayName = get_machine_display_name(machine);
    profile->avatarTexture = std::make_shared<fna::Texture2D>(fna::process_graphics_device(), image->width, image->height,
                                                              false, fna::SurfaceFormat::Color);
    profile->avatarTexture->SetData(0, image->rgba);
    request.userProfile = profile;
}

// Going offline keeps the entries; they answer again once connected.
std::shared_ptr<UserProfileRequest> find_user_profile_request(MachineId_s machine)
{
    if (!online_service_is_connected()) return nullptr;
    const auto found = userProfileRequestByMachine.find(machine.machineId);
    return found == userProfileRequestByMachine.end() ? nullptr : found->second;
}

RequestStatusEnum get_user_profile_request_status(MachineId_s machine)
{
    const auto request = find_user_profile_request(machine);
    return request ? request->requestStatus : RequestStatusEnum::fail;
}

// A false answer also sets profile to null, overwriting what the caller had in it.
bool get_user_profile(MachineId_s machine, std::shared_ptr<UserProfile>& profile)
{
    const auto request = find_user_profile_request(machine);
    profile = request ? request->userProfile : nullptr;
    return request != nullptr;
}

}  // namespace platform
