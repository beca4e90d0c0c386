#pragma once
// PauseMenuScreen: the in-game menu the shell opens on the pause stack. It
// resumes the game (after a closing countdown of 10 ticks in which it is not
// drawn), restarts or retries the current mode, gives up, opens how-to-play
// and the options, and in free training edits the settings' training
// configuration (AI, enemy life and count, infinite specials and star moves,
// the six spawners and their teams, spectator mode); leaving free training
// with changed options restarts the game with them.
//
// Data: a spawner's team indexes the global assets' team icons clamped; a
// training mode without spawnable enemies offers no spawner entries (a data
// error is logged).
//
// Main thread only.

#include "_VuvoViduVer/MetaGame/menus/menu_screen.h"
#include "schema/configuration.h"

#include <memory>

namespace program {

class PauseMenuScreen : public MenuScreen {
public:
    static constexpr int32_t exitDuration = 10;
    static constexpr int32_t spawnerCount = 6;
    static constexpr int32_t teamCount = 6;

    PauseMenuScreen();

    int32_t exitTimer = -1;
    std::shared_ptr<Configuration::TrainingConfig> previousFreeTrainingConfig;
    int32_t spawnerStartIndex = -1;

    void handle_input() override;
    void update_gui() override;
    void draw() override;
    void on_regain_focus() override { reset_and_add_menu_entries(); }

    void reset_and_add_menu_entries();
    // Leaves the menu to resume the game.
    void exit();

private:
    void add_free_training_entries();
    void set_spawner_icon(int32_t spawner);
    // Ends the pause and empties the stack when a pause was running.
    void end_pause_and_clear();
    void restart();
    void give_up();
    String localised(const char* key) const;
};

}  // namespace program
