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

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "gui/stage_summary_payload.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace program {

class StageSummaryScreen final : public GameScreen {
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

    // The record lives with the GUI, which reads it; program code keeps its name.
    using Payload = StageSummaryPayload;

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
    std::optional<int32_t> StageSummaryStep() const override { return static_cast<int32_t>(currentStep); }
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
