#pragma once
// DebugVideosScreen: a development screen that nothing in the program opens:
// one entry per ".ogv" file of the data folder's "videos" folder (by name),
// each playing that video.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class DebugVideosScreen : public MenuScreen {
public:
    DebugVideosScreen();
};

}  // namespace program
