#pragma once
// platform: user profiles (display name and avatar texture) fetched from the
// store on request. At most maxUserProfileRequestCount requests are kept; a
// new one beyond that evicts one chosen at random. A request is pending
// until the avatar arrives (it stays pending for a user without one), then
// success; it is never restarted. Offline every status is fail.
//
// Main thread only: the avatar arrives inside the store's pump, where the
// texture is made on the process graphics device.

#include "framework/framework_texture.h"
#include "platform/request_status.h"
#include "store/store_client.h"
#include "schema/online_records.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct UserProfile {
    MachineId_s machineId;
    std::string displayName;
    std::shared_ptr<fna::Texture2D> avatarTexture;
};

namespace platform {

struct UserProfileRequest {
    MachineId_s machineId;
    RequestStatusEnum requestStatus = RequestStatusEnum::inactive;
    std::optional<AvatarImage> avatarImage;
    std::shared_ptr<UserProfile> userProfile;  // set on success
};

inline constexpr int32_t maxUserProfileRequestCount = 128;
// Avatars larger than this per side are refused before anything is allocated.
inline constexpr int32_t maxAvatarSide = 1024;

// By machine id; walked only to evict.
extern std::map<uint64_t, std::shared_ptr<UserProfileRequest>> userProfileRequestByMachine;

void start_get_user_profile(MachineId_s machine);
// The store's answer for a user's avatar (null: none).
void on_avatar_loaded(MachineId_s machine, const AvatarImage* image);
std::shared_ptr<UserProfileRequest> find_user_profile_request(MachineId_s machine);
RequestStatusEnum get_user_profile_request_status(MachineId_s machine);
// While connected and requested: true with the profile (null until the
// fetch succeeded).
bool get_user_profile(MachineId_s machine, std::shared_ptr<UserProfile>& profile);

}  // namespace platform
