#pragma once
// LevelTestScreen: a development screen that nothing in the program opens:
// one entry per level of the configuration's level-test list; choosing one
// points the current level-test game mode at that level (dropping the level
// it held) and opens character selection for the choosing controller. With
// any other game mode the choice is logged and does nothing.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class LevelTestScreen : public MenuScreen {
public:
    LevelTestScreen();

    void add_level(const String& path);
};

}  // namespace program
