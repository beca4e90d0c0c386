#pragma once
// LeaderboardScreen: the results of one board. First this machine's best
// results kept in the save game (best score first; a multiplayer result
// "2p", "3p", "4p" shows no portrait and its id upper-cased), then up to
// three rows each of the online board's world best, the rows around the local
// user and the friends' best, once the store has answered; the cursor starts
// on the local user's row and never rests on a local row. Selecting an online
// row opens that user's profile. Without online rows nothing is selected and
// there is no select label.
//
// Boards: a campaign, challenge or arcade board (the result id of the mode,
// tier, stage and difficulty), or a survival board (the week's, or the
// random runs' for a negative week), whose local rows are the best levels
// reached per character and per player count (labelled "2P" to "4P") and
// which shows no time.
//
// Rows from the store: at most three per group, an unknown user shows an
// empty name; ranks and scores are only shown. Save-game ids of one
// character are read as a character name; a character the configuration
// does not list shows no portrait. Offline the request is never made.
//
// Main thread only; rows are rebuilt only when the store's answer arrives.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "gui/leaderboard_entry_data.h"
#include "persistence/asset_ref.h"
#include "platform/store_leaderboards.h"
#include "schema/sprite_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace program {

class LeaderboardScreen : public MenuScreen {
public:
    // What a row shows (its user data), read by the row's layout.
    using EntryData = LeaderboardEntryData;

    static constexpr int32_t rowsPerGroup = 3;

    explicit LeaderboardScreen(int32_t survivalChallengeWeekId);
    LeaderboardScreen(GameMode::ChallengeOrCampaign::ModeEnum gameMode, int32_t tierId, int32_t stageId, int32_t difficultyId);

    bool isRefreshingLeaderboards = true;
    GameMode::ChallengeOrCampaign::ModeEnum gameMode = GameMode::ChallengeOrCampaign::ModeEnum::story;
    int32_t tierId = 0;
    int32_t stageId = 0;
    int32_t difficultyId = 0;
    int32_t survivalChallengeWeekId = -2;
    String leaderboardId;
    bool gotLeaderboardResults = false;
    int32_t menuEntriesToSkip = 0;

    void create_menu_entries(bool requestOnline);
    void add_leaderboard_entry(const platform::LeaderboardEntry_s& entry, int32_t subMenuId);
    void handle_input() override;
    void update_gui() override;
    bool is_leaderboard_screen() const override { return true; }
    bool IsRefreshingLeaderboards() const override { return isRefreshingLeaderboards; }

private:
    std::vector<EntryData> local_campaign_rows();
    std::vector<EntryData> local_survival_rows() const;
    void add_online_rows();
    // The board id as the store takes it, made once (the status is asked every tick).
    const std::string& board_name();
    std::string boardName;
};

}  // namespace program
