#pragma once
// StageSummaryScreen: the result of a cleared story, challenge or arcade
// stage. The constructor does all the bookkeeping at once (stage_summary_scoring.cpp):
// each player's time, life, continue, no-damage and star bonuses, the
// placings, the team total and rank, the best result, achievements, the
// leaderboard post, experience, at most one unlocked pack, the story slot
// and the save write. handle_input then reveals the numbers step by step
// (stage_summary_steps.cpp): `displayedPayload` eases toward `payload`, a
// number of -1 being not yet revealed; once every player pressed continue
// the master removes the screen and calls the mode's on_next.
//
// Every machine of a session builds its own summary into its own save game;
// only the master publishes the menu, writes arcade scores and continues
// back into the replicated players and advances the story slot.
//
// Failures: the current mode must be a campaign or challenge run
// (InvalidCastException otherwise). A state without any player holding a
// character gives no time, life, continue or star bonus and logs a data
// error (those parts are shared between the players).
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/game_screen.h"
#include "core/list.h"
#include "core/string.h"
#include "persistence/asset_ref.h"

#include <cstdint>
#include <memory>

class CharacterData;

namespace program {

class StageSummaryScreen : public GameScreen {
public:
    enum class StepEnum : int32_t {
        introAndTime = 0,
        timeBonus = 1,
        lifeBonus = 2,
        starBonus = 3,
        playerNewLife = 4,
        playerScore = 5,
        totalScore = 6,
        rank = 7,
        xpUp = 8,
        xpUpWait = 9,
        unlock = 10,
        finished = 11,
    };

    class Payload {
    public:
        class PlayerResult {
        public:
            AssetRef_s<CharacterData> character;
            float baseScore = 0;
            float life = 0;
            float continues = 0;
            float stars = 0;
            float timeBonus = 0;
            float lifeBonus = 0;
            float starBonus = 0;
            float score = 0;
            float extraContinuesGained = 0;
            bool displayExtraContinue = false;
            float rankAmongPlayers = 0;
            bool noDamage = false;
        };

        float totalScore = 0;
        float totalTime = 0;
        float scoreMultiplier = 0;
        int32_t totalRank = -1;
        List<std::shared_ptr<PlayerResult>> playerResultList = List<std::shared_ptr<PlayerResult>>::make();
        int32_t unlockedPackId = -1;
        float previousXp = 0;
        int32_t xpBonusScore = 0;
        int32_t xpBonusNewRank = 0;
        int32_t xpBonusNewCharacter = 0;
        List<int32_t> xpBonusNewRankList = List<int32_t>::make();
        String xpBonusNewCharacterId;  // none without that bonus
    };

    StageSummaryScreen();

    int32_t timer = 0;
    Payload payload;
    Payload displayedPayload;
    StepEnum currentStep = StepEnum::introAndTime;
    int32_t currentPlayerScoreRank = 0;
    int32_t animateSoundPlayedTime = -1;
    bool waitingForOtherPlayers = false;
    bool isArcadeNotLastStage = false;

    void handle_input() override;
    void update_gui() override;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;

    void clear_menu_actions();
    bool timer_or_input_check(int32_t duration);
    bool timer_or_input_check(int32_t duration, float& value, float target);
    void animate_score(float& value, float target);

private:
    void compute();
    void run_step();
    void run_new_life_step();
    void run_xp_step();
    void open_unlocked_pack();
    void run_finished_step();
    bool select_just_pressed() const;
    void step_sound();
};

// The displayed payload of the first stage summary on the main-menu stack;
// none when there is none.
const StageSummaryScreen::Payload* get_StageSummaryScreenPayload();

}  // namespace program
