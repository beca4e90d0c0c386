#pragma once
// GammaTestScreen: the gamma test picture of the demo configuration's
// options; no entries, closed by the back action.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/main_root_content.h"

namespace program {

class GammaTestScreen : public MenuScreen {
public:
    GammaTestScreen() : MenuScreen(String("GAMMA TEST"), String())
    {
        if (root_content_loaded()) guiDataRef = main_::get_Globals()->guiGammaTest;
    }
};

}  // namespace program
