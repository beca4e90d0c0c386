#pragma once
// VersusAssignTeamScreen: the team-assignment popup of a versus match of
// three or four players, opened over character selection. Each player moves
// its team with left and right (kept within 0 to players - 1); the main local
// player's select starts the match once the teams are not all the same (no
// accept label while they are). Cancel closes the popup.
//
// Data: the team array is replicated and written only by the master; a
// missing or short one counts as team 0 for the players it lacks and is made
// four long before it is written.
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"

namespace program {

class VersusAssignTeamScreen : public MenuScreen {
public:
    VersusAssignTeamScreen();

    void handle_input() override;
    void update_gui() override;

    // The horizontal place of a team's column for three or four players.
    static float team_offset(int32_t team, int32_t playerCount);

private:
    String okLabel;
    String cancelLabel;
};

}  // namespace program
