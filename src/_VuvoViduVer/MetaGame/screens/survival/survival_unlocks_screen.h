#pragma once
// SurvivalUnlocksScreen: for each unlocked playable character, grid by grid
// (menu ids 0, 1, 2), its alternate moves and the progress towards each, in
// a grid of 21 cells filled column by column (three columns of seven).
// Cells beyond the listed characters are hidden; the line "NOTHING_UNLOCKED"
// shows while none of them has earned a move yet.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

#include <vector>

namespace program {

class SurvivalUnlocksScreen : public MenuScreen {
public:
    static constexpr int32_t cellCount = 21;

    SurvivalUnlocksScreen();

    std::vector<int32_t> playableIdList;

    // The index in playableIdList that cell `cell` shows.
    static constexpr int32_t listed_index_of_cell(int32_t cell) { return cell / 3 + (cell % 3) * 7; }

    void update_gui() override;
};

}  // namespace program
