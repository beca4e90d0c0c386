#pragma once
// TrainingSelectScreen: free training and the training lessons. Free
// training stores a free-training mode and opens character selection; a
// lesson stores a lesson mode with the lesson's character for player 0 and
// starts at once (a player alone is made player 0 on the selecting source;
// two or more players keep their places). The lesson of the character the
// story unlocks stays locked ("LVL_TRAINING_14_LOCKED", reason
// "LVL_TRAINING_14_LOCKED_WHY") until the save game records that its unlock
// was shown. Completed lessons show the check mark; the hint follows the
// cursor. Publishes `training` when made and on top again.
//
// Data: a lesson whose character index is outside the playable characters
// is reported and left out.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

#include <vector>

namespace program {

class TrainingSelectScreen : public MenuScreen {
public:
    TrainingSelectScreen();

    // The hint of each entry, by entry index.
    std::vector<String> tips;

    void update_gui() override;
    void on_regain_focus() override;
    void on_removed_from_screen_manager() override;

private:
    // The lesson of each entry after free training, by entry index - 1.
    std::vector<int32_t> lessonOfEntry;
};

}  // namespace program
