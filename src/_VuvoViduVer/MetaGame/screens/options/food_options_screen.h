#pragma once
// FoodOptionsScreen: which food the small and the big food pickups show, each
// an index into the animations of the global assets' food sprites. An option
// is offered for each animation the sprite has, and at most one for each
// food the settings' enumeration declares (a value it does not declare could
// not be saved). A sprite without animations gives no entry and a data
// error line.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class FoodOptionsScreen : public MenuScreen {
public:
    FoodOptionsScreen();
};

}  // namespace program
