#pragma once
// StageSelectScreen: the story stages (the mode's tier, 0) with a difficulty
// selector after them. Each stage unlocks when the one before it is
// completed; its text "NN - name" ("LOCKED" while locked) and best-rank
// picture are rebuilt every frame. Left and right on any stage change the
// difficulty, which is also remembered in the settings
// (`stageSelectDifficultyId`). The highlighted stage sets the music
// ("Map_NN") until a stage is chosen or the screen is cancelled; the mode's
// stage and difficulty follow the cursor. Publishes `stage_select` when made
// and whenever it is on top again.
//
// The difficulty entry follows the stage entries, so its index is the number
// of stages (12 in the shipped data) whatever the data holds.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class StageSelectScreen : public MenuScreen {
public:
    StageSelectScreen();

    bool isFinished = false;
    SelectorMenuEntry<int32_t>* difficultyMenuEntry = nullptr;
    int32_t stageCount = 0;

    void handle_input() override;
    void draw() override;
    void on_regain_focus() override;
    void on_cancel() override;
    bool is_stage_select_screen() const override { return true; }
    // "Map_" and the stage's number on two digits.
    static std::string music_state_of_stage(int32_t stageIndex);
};

}  // namespace program
