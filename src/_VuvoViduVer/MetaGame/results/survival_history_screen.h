#pragma once
// SurvivalHistoryScreen: the saved survival runs, one at a time, newest
// first shown; left and right (or the tabs) step through them and stop at
// the ends, cancel leaves. A newly shown run's encounter panel scrolls down
// by itself until the player scrolls it. Opened only when runs exist; with
// none it shows nothing and cancel still leaves.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/game_screen.h"
#include "_VuvoViduVer/MetaGame/results/survival_result_panel.h"

#include <memory>

class SurvivalResult;

namespace program {

class SurvivalHistoryScreen : public GameScreen {
public:
    SurvivalHistoryScreen();

    std::shared_ptr<SurvivalResult> result;
    int32_t resultId = 0;
    survival_result_panel::Scroll scroll;

    void update_texts();
    void update_gui() override;
    void handle_input() override;
};

}  // namespace program
