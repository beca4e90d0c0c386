#pragma once
// DifficultySelectionScreen: the difficulty of an arcade run. One entry per
// configured difficulty (locked ones show their reason when selected), the
// best arcade rank's picture beside each difficulty that has one, the cursor
// on the second difficulty; the mode's difficulty follows the cursor, and
// option 1 opens the arcade board of the difficulty under it (stage 0, the
// mode's tier). A choice opens character selection and takes this screen off
// the stack, so cancelling there returns to the main menu. Publishes
// `arcade` when made and whenever it is on top again. The text node
// "DifficultyDescription" describes the difficulty under the cursor.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class DifficultySelectionScreen : public MenuScreen {
public:
    DifficultySelectionScreen();

    void handle_input() override;
    void on_regain_focus() override;
    void update_gui() override;
};

}  // namespace program
