/*
 * Posts scores and fetches leaderboard views through a table of requests keyed by board name.
 * start_get_leaderboard_content only enters a request with its three handles;
 * update_leaderboard_requests then starts the downloads, watches them and sets the status on later
 * calls. The getters return rows only once that status is success, so callers start a request,
 * keep the service running and poll the status. Requests leave the table by timeout or by
 * remove_leaderboard_request.
 */
#include "platform/store_leaderboards.h"

#include "platform/store_services.h"

#include <algorithm>
#include <optional>

namespace platform {

std::map<std::string, std::shared_ptr<SteamLeaderboardRequest>> leaderboardRequestDict;

namespace {

// A fixed step per call, not measured time: at 30 calls per second a 30 second timeout lasts about
// a minute.
constexpr float secondsPerServiceCall = 1.0f / 60.0f;

// Gives 0 for -3 and 1000 for 5000. A count that is never negative also keeps the around-user
// range, -count to count, in order.
int32_t bounded_count(int32_t count) { return std::clamp(count, 0, maxLeaderboardViewCount); }

// Step of one handle: whether it still keeps the request pending.
bool handle_is_pending(const std::shared_ptr<StoreLeaderboard>& handle, bool& requested, LeaderboardRange range,
                       int32_t start, int32_t end)
{
    // No download can start until the handle is known, so the view just stays pending.
    if (!handle->known) return true;
    // The flag makes the download start once; without it every pass would start another.
    if (!requested) {
        store_client()->download_entries(handle, range, start, end);
        requested = true;
        return true;
    }
    // Both tests are needed: a handle that is not querying may still have no results.
    return handle->querying || !handle->hasResults;
}

void copy_results(const std::shared_ptr<StoreLeaderboard>& handle, std::vector<LeaderboardEntry_s>& cache)
{
    // A missing handle leaves the cached view as it was.
    if (!handle) return;
    cache.resize(handle->results.size());
    for (size_t i = 0; i < cache.size(); ++i)
        cache[i] = {MachineId_s{handle->results[i].user}, handle->results[i].score, handle->results[i].globalRank};
}

void refresh_cache(SteamLeaderboardRequest& request)
{
    copy_results(request.worldBestLeaderboard, request.leaderboardContentCache.worldBest);
    copy_results(request.worldAroundLocalLeaderboard, request.leaderboardContentCache.worldAroundLocal);
    copy_results(request.friendBestLeaderboard, request.leaderboardContentCache.friendBest);
}

std::optional<LeaderboardEntry_s> entry_of(const std::string& board, LeaderboardTypeEnum type, int32_t index)
{
    // Each lookup copies all three views to read one entry, so get_leaderboard_content_result
    // suits a caller that wants many rows better.
    LeaderboardContent_s content;
    if (!get_leaderboard_content_result(board, content)) return std::nullopt;
    // Any type other than global and aroundGlobal reads the friends view.
    const std::vector<LeaderboardEntry_s>& view = type == LeaderboardTypeEnum::global       ? content.worldBest
                                                  : type == LeaderboardTypeEnum::aroundGlobal ? content.worldAroundLocal
                                                                                              : content.friendBest;
    if (index < 0 || static_cast<size_t>(index) >= view.size()) return std::nullopt;
    return view[static_cast<size_t>(index)];
}

}  // namespace

void post_score_to_leaderboard(const std::string& board, int32_t score)
{
    // A score posted while disconnected is dropped, not queued.
    if (!online_service_is_connected()) return;
    store_client()->upload_score_keep_best(store_client()->find_or_create_leaderboard(board), score);
}

// Week 12 gives "weekly_12". Scores are filed under this name, so changing its form would separate
// new scores from those already posted.
std::string get_weekly_leaderboard_id(int32_t week) { return "weekly_" + std::to_string(week); }

void post_weekly_score_to_leaderboard(int32_t week, int32_t score)
{
    post_score_to_leaderboard(get_weekly_leaderboard_id(week), score);
}

void start_get_leaderboard_content(const std::string& board, int32_t worldBestCount, int32_t aroundCount,
                                   int32_t friendsCount)
{
    // An existing request blocks a new one whatever its status, failed or finished included, until
    // it is dropped from the table.
    if (!online_service_is_connected() || find_leaderboard_request(board)) return;
    auto request = std::make_shared<SteamLeaderboardRequest>();
    request->leaderboardId = board;
    request->timeoutInSeconds = defaultLeaderboardRequestTimeout;
    request->worldBestCount = bounded_count(worldBestCount);
    request->worldAroundLocalCount = bounded_count(aroundCount);
    request->friendBestCount = bounded_count(friendsCount);
    request->requestedLeaderBoardStatus = RequestStatusEnum::pending;
    // Each view asks for its own handle, because a handle carries one list of results and the
    // views download different ranges.
    request->worldBestLeaderboard = store_client()->find_or_create_leaderboard(board);
    request->worldAroundLocalLeaderboard = store_client()->find_or_create_leaderboard(board);
    request->friendBestLeaderboard = store_client()->find_or_create_leaderboard(board);
    add_leaderboard_request(request);
}

RequestStatusEnum get_requested_leaderBoard_status(const std::string& board)
{
    const auto request = find_leaderboard_request(board);
    // Inactive means that the table holds no request for the board, either never started or
    // already dropped.
    return request ? request->requestedLeaderBoardStatus : RequestStatusEnum::inactive;
}

bool get_leaderboard_content_result(const std::string& board, LeaderboardContent_s& content)
{
    const auto request = find_leaderboard_request(board);
    if (!online_service_is_connected() || !request || request->requestedLeaderBoardStatus != RequestStatusEnum::success) {
        // Clearing the output keeps a caller that reuses it from showing rows of an earlier call.
        content = {};
        return false;
    }
    // Copies the handles again, so the answer follows their present results and not those held
    // when the request succeeded.
    refresh_cache(*request);
    content = request->leaderboardContentCache;
    return true;
}

int32_t get_score(const std::string& board, LeaderboardTypeEnum type, int32_t index)
{
    const auto entry = entry_of(board, type, index);
    // No entry gives -1 here, "N/D" for the name and a default id for the machine.
    return entry ? entry->score : -1;
}

std::string get_player_display_id(const std::string& board, LeaderboardTypeEnum type, int32_t index)
{
    const auto entry = entry_of(board, type, index);
    return entry ? get_machine_display_name(entry->machineId) : "N/D";
}

MachineId_s get_player_machine_id(const std::string& board, LeaderboardTypeEnum type, int32_t index)
{
    const auto entry = entry_of(board, type, index);
    return entry ? entry->machineId : MachineId_s{};
}

std::shared_ptr<SteamLeaderboardRequest> find_leaderboard_request(const std::string& board)
{
    const auto found = leaderboardRequestDict.find(board);
    return found == leaderboardRequestDict.end() ? nullptr : found->second;
}

void add_leaderboard_request(const std::shared_ptr<SteamLeaderboardRequest>& request)
{
    // Replaces any request already held for the same board.
    leaderboardRequestDict[request->leaderboardId] = request;
}

void remove_leaderboard_request(const std::string& board) { leaderboardRequestDict.erase(board); }

void update_leaderboard_requests()
{
    if (!online_service_is_connected()) {
        // The countdown stands still while disconnected and the requests stay in the table; after
        // a reconnect the next passes work out their status anew.
        for (auto& [board, request] : leaderboardRequestDict) request->requestedLeaderBoardStatus = RequestStatusEnum::fail;
        return;
    }
    // Names are collected and erased after the loop, since erasing the current element would break
    // the iteration over the map.
    std::vector<std::string> timedOut;
    for (auto& [board, request] : leaderboardRequestDict) {
        request->timeoutInSeconds -= secondsPerServiceCall;
        // Checked whatever the status, so a successful request also goes after about 1800 calls
        // (30 seconds times 60), and its rows with it.
        if (request->timeoutInSeconds < 0.0f) {
            timedOut.push_back(board);
            continue;
        }
        const bool worldPending = handle_is_pending(request->worldBestLeaderboard, request->worldBestRequested,
                                                    LeaderboardRange::global, 0, request->worldBestCount);
        // A count of 5 asks for offsets -5 to 5 around the user.
        const bool aroundPending =
            handle_is_pending(request->worldAroundLocalLeaderboard, request->worldAroundLocalRequested,
                              LeaderboardRange::aroundUser, -request->worldAroundLocalCount, request->worldAroundLocalCount);
        const auto& friends = request->friendBestLeaderboard;
        // Starting the friends download ends this request's turn as pending; its outcome is judged
        // from the next pass on.
        if (friends->known && !request->friendBestRequested) {
            store_client()->download_entries(friends, LeaderboardRange::friends, 0, request->friendBestCount);
            request->friendBestRequested = true;
            request->requestedLeaderBoardStatus = RequestStatusEnum::pending;
            continue;
        }
        const bool friendsPending = !friends->known || friends->querying || !friends->hasResults;
        // Pending is tested before errors, so one view's error turns the request to fail only when
        // no view is pending any more.
        if (worldPending || aroundPending || friendsPending) {
            request->requestedLeaderBoardStatus = RequestStatusEnum::pending;
        } else if (request->worldBestLeaderboard->error || request->worldAroundLocalLeaderboard->error || friends->error) {
            request->requestedLeaderBoardStatus = RequestStatusEnum::fail;
        } else {
            request->requestedLeaderBoardStatus = RequestStatusEnum::success;
            refresh_cache(*request);
        }
    }
    for (const auto& board : timedOut) remove_leaderboard_request(board);
}

}  // namespace platform
