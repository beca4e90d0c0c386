#pragma once
// ChallengeSelectScreen: the challenges (stages) of the mode's tier that are
// offered in this edition, each with the best rank reached; the subtitle
// names the tier when the configuration has three tiers or more. The mode's
// stage follows the cursor; option 1 opens the board of the stage under it.
// A choice opens character selection. Publishes `challenges` when made and
// whenever it is on top again.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class ChallengeSelectScreen : public MenuScreen {
public:
    ChallengeSelectScreen();

    void handle_input() override;
    void on_regain_focus() override;
};

}  // namespace program
