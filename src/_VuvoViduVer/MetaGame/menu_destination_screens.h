#pragma once
// Screens the menus open whose own behaviour arrives with their features, in
// their smallest form until then: each keeps what it was opened with.
//
// Threads: the main thread.

#include "_VuvoViduVer/MetaGame/game_mode_challenge_or_campaign.h"
#include "_VuvoViduVer/MetaGame/game_screen.h"

#include <cstdint>

namespace program {

class HowToPlayScreen : public GameScreen {};
class ExtrasLoadingScreen : public GameScreen {};
class OptionsScreen : public GameScreen {};
class SurvivalIntroScreen : public GameScreen {};
class LobbyJoinScreen : public GameScreen {};

// The online boards of one mode, tier, stage and difficulty.
class LeaderboardScreen : public GameScreen {
public:
    LeaderboardScreen(GameMode::ChallengeOrCampaign::ModeEnum mode_, int32_t tierId_, int32_t stageId_, int32_t difficultyId_)
        : mode(mode_), tierId(tierId_), stageId(stageId_), difficultyId(difficultyId_)
    {
    }
    GameMode::ChallengeOrCampaign::ModeEnum mode;
    int32_t tierId;
    int32_t stageId;
    int32_t difficultyId;

    bool is_leaderboard_screen() const override { return true; }
};

}  // namespace program
