#pragma once
// What a finished survival run changes, worked out once when its result
// screen opens: the run's record (seed, week, level, time, start, kills,
// players), the alternate-move points shared among its characters and the
// moves they unlock, the enemies killed for the first time, the new best
// level and the rewards it reaches, the history entry, achievements, the
// leaderboard post and the save write. A custom run records nothing but the
// save write.
//
// Data: a points step below 1 counts as 1 (a data error); a run without a
// character gives no points; kill counts above 65535 and ids above 255 are
// kept truncated as the saved record holds them.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/modes/game_mode_survival.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_panel.h"
#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PlayerState_s;
class SurvivalConfigData;
class SurvivalReward;

namespace program::survival_result_recording {

// The points of reaching `levelId`: 1 for each of the first `step` levels,
// 2 for each of the next `step`, and so on.
int32_t points_for_levels(int32_t levelId, int32_t step);
// `points` shared among `characters`, rounded up; 0 without a character.
int32_t share_of(int32_t points, int32_t characters);
// The moves 1 to 5 of a character whose points to unlock lie in (before, after].
std::vector<AlternateMoveEnum> moves_unlocked(const MetaGameConfigData::PlayableCharacter& character, int32_t before,
                                              int32_t after);
// The rewards reached from the best level `before` to `after`, in array order by level.
std::vector<std::shared_ptr<SurvivalReward>> rewards_reached(const SurvivalConfigData& config, int32_t before, int32_t after);

// The board a run's level is posted to: its week's, or "survival_random".
std::string board_of(int32_t challengeWeekId);

struct Recorded {
    SurvivalResultPayload payload;
    std::shared_ptr<SurvivalResult> result;
    bool isNewRecord = false;
    std::vector<std::shared_ptr<SurvivalReward>> rewardList;
};

// Records the run `m` played by `players` into the save game, as the result
// screen's constructor does.
Recorded record_run(const GameMode::Survival& m, const Array<PlayerState_s>& players);

}  // namespace program::survival_result_recording
