#pragma once
// program::save_save_game: the one operation every save point of the game
// calls. It writes program::saveGame through platform::save_save_game; when
// the write fails it shows the error box "Can not write game save." with
// "Exit" and "Retry": "Retry" runs the whole write again, "Exit" ends the
// process with exit code 1 (platform::end_process_after_file_error).
//
// Main thread only; blocks the frame while writing (and while the box is up).

namespace program {

void save_save_game();

}  // namespace program
