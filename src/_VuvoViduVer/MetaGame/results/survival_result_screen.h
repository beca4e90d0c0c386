#pragma once
// SurvivalResultScreen: the end of a survival run. The constructor records
// the run (survival_result_recording.h); the screen then shows it with its
// scrollable encounter panel. Step by step, one step a select: the run
// (normal), the rewards reached and the new enemies (one MoveUnlockScreen
// per reward, then a NewEnemyPopup, the last pushed shown first), each
// character's alternate-move bar filling for 100 frames followed by one
// MoveUnlockScreen per move it unlocked, a wait when anything was shown,
// and the exit, where the master removes the screen once every player has
// continued (or outside a lobby) and asks the survival menu for a new seed.
// Select during a bar completes it.
//
// Failures: the current mode must be a survival run (InvalidCastException).
// A character without alternate moves gets no bar.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/menus/message_box_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_panel.h"
#include "schema/meta_game_config_data.h"

#include <cstdint>
#include <memory>
#include <vector>

class SurvivalReward;

namespace program {

class SurvivalResultScreen : public GameScreen {
public:
    enum class StepsEnum : int32_t { normal = 0, rewards = 1, bar = 2, wait = 3, exit = 4 };
    using Payload = SurvivalResultPayload;
    static constexpr int32_t BAR_DURATION = 100;
    // From this frame of a bar on, the character's unlocked moves are shown.
    static constexpr int32_t barUnlocksFrame = 130;

    class MoveUnlockScreen;
    class NewEnemyPopup;

    SurvivalResultScreen();

    Payload payload;
    std::shared_ptr<SurvivalResult> result;
    bool waitingForOtherPlayers = false;
    survival_result_panel::Scroll scroll;
    StepsEnum step = StepsEnum::normal;
    int32_t stepTime = 0;
    int32_t playerId = 0;
    bool waitBeforeExit = false;
    bool isNewRecord = false;
    std::vector<std::shared_ptr<SurvivalReward>> rewardList;

    void handle_input() override;
    void update_gui() override;
    bool is_the_right_screen_corresponding_to_global_state_menu(
        const std::shared_ptr<MetaGameGlobalState::Menu>& menu) override;

private:
    bool isCustom = false;
    bool exitStarted = false;

    void push_rewards_and_new_enemies();
    void run_bar_step();
    void run_exit_step();
    // The player whose bar comes next from `playerId` on; -1 when none is left.
    int32_t next_bar_player() const;
    void show_bar();
};

class SurvivalResultScreen::MoveUnlockScreen : public GameScreen {
public:
    static constexpr int32_t minimumFrames = 60;

    MoveUnlockScreen();

    std::shared_ptr<SurvivalReward> reward;
    AlternateMoveEnum unlockedMove = AlternateMoveEnum::none;
    int32_t playableCharacterId = 0;
    int32_t timer = 0;
    bool firstFrame = true;

    void update_gui() override;
    void handle_input() override;
};

class SurvivalResultScreen::NewEnemyPopup : public MessageBoxScreen {
public:
    NewEnemyPopup(const String& text, std::shared_ptr<SurvivalResult> result, Payload payload);

    std::shared_ptr<SurvivalResult> result;
    Payload payload;
    survival_result_panel::Scroll scroll;

    void update_gui() override;
    void handle_input() override;
};

}  // namespace program
