#pragma once
// platform: store leaderboards. Scores are posted keeping the user's best;
// the leaderboard screens fetch three views of a board (world's best, around
// the user, friends) through a request table that the per-frame store
// service advances (update_leaderboard_requests). A request lives for 30
// seconds' worth of service calls (a single-precision countdown of 1/60 per
// call), then is dropped so that the next start fetches afresh.
//
// Offline: no post, no request, every request fails, every view is empty.
// Main thread only.

#include "platform/request_status.h"
#include "store/store_client.h"
#include "schema/leaderboard_type_enum.h"
#include "schema/online_records.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LeaderboardEntry_s {
    MachineId_s machineId;
    int32_t score = 0;
    int32_t rank = 0;  // the global rank
};

struct LeaderboardContent_s {
    std::vector<LeaderboardEntry_s> worldBest;
    std::vector<LeaderboardEntry_s> worldAroundLocal;
    std::vector<LeaderboardEntry_s> friendBest;
};

struct SteamLeaderboardRequest {
    std::string leaderboardId;
    float timeoutInSeconds = 0.0f;
    RequestStatusEnum requestedLeaderBoardStatus = RequestStatusEnum::inactive;
    std::shared_ptr<StoreLeaderboard> worldBestLeaderboard;
    std::shared_ptr<StoreLeaderboard> worldAroundLocalLeaderboard;
    std::shared_ptr<StoreLeaderboard> friendBestLeaderboard;
    int32_t worldBestCount = 0;
    int32_t worldAroundLocalCount = 0;
    int32_t friendBestCount = 0;
    bool worldBestRequested = false;
    bool worldAroundLocalRequested = false;
    bool friendBestRequested = false;
    LeaderboardContent_s leaderboardContentCache;
};

inline constexpr float defaultLeaderboardRequestTimeout = 30.0f;
// Entries asked of one view are limited to this many, before anything is
// allocated for them.
inline constexpr int32_t maxLeaderboardViewCount = 1000;

extern std::map<std::string, std::shared_ptr<SteamLeaderboardRequest>> leaderboardRequestDict;

void post_score_to_leaderboard(const std::string& board, int32_t score);
std::string get_weekly_leaderboard_id(int32_t week);
void post_weekly_score_to_leaderboard(int32_t week, int32_t score);

void start_get_leaderboard_content(const std::string& board, int32_t worldBestCount, int32_t aroundCount,
                                   int32_t friendsCount);
RequestStatusEnum get_requested_leaderBoard_status(const std::string& board);
bool get_leaderboard_content_result(const std::string& board, LeaderboardContent_s& content);
int32_t get_score(const std::string& board, LeaderboardTypeEnum type, int32_t index);
std::string get_player_display_id(const std::string& board, LeaderboardTypeEnum type, int32_t index);
MachineId_s get_player_machine_id(const std::string& board, LeaderboardTypeEnum type, int32_t index);

std::shared_ptr<SteamLeaderboardRequest> find_leaderboard_request(const std::string& board);
void add_leaderboard_request(const std::shared_ptr<SteamLeaderboardRequest>& request);
void remove_leaderboard_request(const std::string& board);

// One pass of the request service (called once per frame).
void update_leaderboard_requests();

}  // namespace platform
