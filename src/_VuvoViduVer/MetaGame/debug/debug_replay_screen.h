#pragma once
// DebugReplayScreen: a development screen that nothing in the program opens:
// the replay files of the save folder's "Replays", 19 a page (the tab buttons
// turn the pages, stopping at the first and the last), each playing its
// replay back. Without the folder the list holds one locked entry "No replay
// available.".
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class DebugReplayScreen : public MenuScreen {
public:
    static constexpr int32_t replaysPerPage = 19;

    DebugReplayScreen();

    int32_t page = 0;
    Array<String> pathArray;  // none without a "Replays" folder

    int32_t get_PageCount() const;
    void create_menu_entries();
    void handle_input() override;
};

}  // namespace program
