#pragma once
// StorySaveSlotScreen: the three story save slots. Left and right choose the
// slot (the stored campaign's `storySaveSlotId`); the mode follows the slot
// every turn: a used slot (stage 0 or more, whatever its difficulty) copies
// its difficulty and stage into the mode and offers to erase it (option 1,
// confirmed, empties the slot and writes "Save.bin"); an empty slot sets the
// mode's stage to -1. Select on a used slot opens character selection at the
// slot's place; on an empty one the difficulty popup, whose choice claims the
// slot (stage 0, that difficulty, saved) before character selection opens.
// Publishes `story` when made and whenever it is on top again.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class StorySaveSlotScreen : public MenuScreen {
public:
    class DifficultyPopupScreen;

    StorySaveSlotScreen();

    void handle_input() override;
    void on_regain_focus() override;
};

// The difficulty of a new story game; the cursor starts on the second one
// and the mode's difficulty follows it; the text node "DifficultyDescription"
// describes the difficulty under it.
class StorySaveSlotScreen::DifficultyPopupScreen : public MenuScreen {
public:
    DifficultyPopupScreen();

    void handle_input() override;
    void update_gui() override;

private:
    String selectLabel;
    String cancelLabel;
};

}  // namespace program
