#pragma once
// The loopback store's achievements and leaderboards, kept in the save
// folder's "LoopbackStore" folder so that they outlive the process:
// "achievements-<user>" (the unlocked API names of one user) and
// "board-<hex of the name>" (each user's best score). Copies of the game may
// share the folder: every change is a read, change and write under the
// folder's lock, each file written whole through a temporary and a rename.
// A file that does not read is logged and set aside under
// "<name>.unreadable-<n>", never overwritten, and counts as empty. Opening
// the files removes the temporaries of copies killed mid-write.

#include "store/store_client.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::loopback {

inline constexpr size_t maxStoreFileBytes = 4 * 1024 * 1024;

class StoreFiles {
public:
    explicit StoreFiles(const std::string& saveFolder);

    // True once the API name is unlocked and written.
    bool unlock_achievement(uint64_t user, const std::string& apiName);
    std::set<std::string> achievements(uint64_t user);
    bool reset_achievements(uint64_t user);

    // Keeps the user's best; false when the board could not be written.
    bool upload_best(const std::string& board, uint64_t user, int32_t score);
    // The board, best first (equal scores by user id), each with its rank.
    std::optional<std::vector<StoreLeaderboardEntry>> entries(const std::string& board);

private:
    std::string achievements_path(uint64_t user) const;
    std::string board_path(const std::string& board) const;

    std::string _folder;
};

// Answers a leaderboard download from the user's files: the board's results
// (or its error) for the range, as StoreClient::download_entries gives it;
// every user of this machine counts as a friend.
void answer_download(StoreFiles& files, StoreLeaderboard& board, LeaderboardRange range, int32_t start, int32_t end,
                     uint64_t self);

}  // namespace platform::loopback
