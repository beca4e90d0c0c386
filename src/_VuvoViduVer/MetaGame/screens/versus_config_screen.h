#pragma once
// VersusConfigScreen: the arena of a versus match on a 3 x 3 grid (at most
// nine arenas; the cursor starts in the centre). Neighbours wrap inside the
// grid. An arena with an empty level path is the random cell: choosing it
// draws another arena (never the random cell itself); with no other arena
// the cursor's arena is kept. A choice opens character selection. The
// pictures show the selected preview on the cursor's cell. Publishes
// `battle` when made and on top again.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class VersusConfigScreen : public MenuScreen {
public:
    static constexpr int32_t maxArenas = 9;

    VersusConfigScreen();

    void update_gui() override;
    void on_regain_focus() override;

    // The arena a choice of cell `cell` plays among `arenaCount` arenas.
    static int32_t chosen_arena(int32_t cell, int32_t arenaCount, bool isRandomCell);
};

}  // namespace program
