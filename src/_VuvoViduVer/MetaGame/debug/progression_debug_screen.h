#pragma once
// ProgressionDebugScreen: a development screen that nothing in the program
// opens. It edits the local best results: choose a mode, tier, stage,
// difficulty, rank and character (or player count); the entry under the
// choices names the board and the score of that rank, and option 1 writes
// that score as the character's best result on the board. It also saves the
// save game, unlocks everything (every pack, rank C on every board of every
// difficulty for the character, all alternative moves), clears the save game
// and resets the store's statistics and achievements.
//
// The story and the arcade run are tier 0: choosing either resets the tier.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/modes/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "core/record.h"

namespace program {

enum class RankEnum : int32_t { D = 0, C = 1, B = 2, A = 3, S = 4 };

class ProgressionDebugScreen : public MenuScreen {
public:
    // The values the selectors edit.
    class Choice {
    public:
        int32_t tierId = 0;
        int32_t stageId = 0;
        int32_t difficultyId = 0;
        RankEnum rank = RankEnum::D;
        String chrOrMultiplayerId;
        GameMode::ChallengeOrCampaign::ModeEnum mode = GameMode::ChallengeOrCampaign::ModeEnum::story;
    };

    ProgressionDebugScreen();

    std::shared_ptr<Choice> choice = std::make_shared<Choice>();
    String leaderboardId = String("");
    int32_t score = 0;
    MenuEntry* leaderboardIdMenuEntry = nullptr;

    void handle_input() override;
    void unlock_all() const;
};

KEX_ENUM(RankEnum, D, C, B, A, S)
KEX_CLASS(ProgressionDebugScreen::Choice,
    KEX_FIELD(1, tierId),
    KEX_FIELD(2, stageId),
    KEX_FIELD(3, difficultyId),
    KEX_FIELD(4, rank),
    KEX_FIELD(5, chrOrMultiplayerId),
    KEX_FIELD(6, mode))

}  // namespace program
