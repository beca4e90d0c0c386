#pragma once
// What start-up needs of the player's settings (program::config) and save
// game (program::saveGame): the display the window opens with, the reset of a
// forced graphics driver that could not start (the setting back to Default,
// "Config.txt" written), and the first read of "Config.txt" and "Save.bin"
// (with backup recovery) with both written back.
//
// Threads: the main thread only.

#include <string>

namespace program {

struct DisplaySettings {
    bool fullScreen = true;
    bool vSync = true;
    bool canLoseFocus = true;
    std::string forcedDriver;  // empty: the default driver
};

DisplaySettings display_settings();
// The forced driver failed: back to the default driver, settings written.
void reset_forced_driver();
// Reads the settings and the save game (with backup recovery) and writes
// both back. Raises what the files raise.
void load_and_write_back_settings();

}  // namespace program
