#pragma once
// ChallengeTierScreen: the challenge tiers (configuration tiers 1 and up),
// each with its average rank once it is unlocked; tier 2 and later unlock
// when the previous tier's stages reach an average rank of 1. The hint
// "CHL_UNLOCK_TIP" shows while the last tier is locked. A choice stores the
// tier in the mode and opens that tier's challenges. It publishes nothing of
// its own.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class ChallengeTierScreen : public MenuScreen {
public:
    ChallengeTierScreen();
};

}  // namespace program
