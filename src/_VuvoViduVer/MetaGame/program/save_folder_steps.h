#pragma once
// The start-up's steps on the player's save folder: create the folder (and
// "Replays" when replays are saved), remove the temporaries that killed
// writers left in both (utils::remove_stray_temporaries), write "Save.bin"
// and "Config.txt" when missing, then open both for reading to prove they
// can be read. A step that
// fails ends the process through show_save_game_folder_error_and_exit with
// the step's own title:
//   "Can not create save directory.", "Can not create replays directory.",
//   "Can not create game save.", "Can not create configuration file.",
//   "Can not read game save.", "Can not read configuration file."
//
// show_save_game_folder_error_and_exit: the error box (xna_fatal_box.h) with
// the title and the text that names the save folder, the remedies, the
// version, and the error's type and message (no stack trace: this build has
// none), then exit code 1.
//
// Threads: the main thread only.

#include <exception>
#include <functional>
#include <string>

namespace program {

[[noreturn]] void show_save_game_folder_error_and_exit(const std::string& title, const std::exception& error);

// Runs the step; an error ends the process with the step's title.
void run_save_folder_step(const std::string& title, const std::function<void()>& step);

void create_save_folder_and_files();

// The box's text for a save folder, an error and a version.
std::string save_game_folder_error_text(const std::string& saveFolder, const std::exception& error, const std::string& version);

}  // namespace program
