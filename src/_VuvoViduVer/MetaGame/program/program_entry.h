#pragma once
// program::Main: the process. In order: the process-wide objects (the save
// game) and the handlers lower layers reach the shell through (the crash
// report for other threads, the "Build Error" box, the memory reclaim of the
// file helpers); unless "-console", the data folder is looked for at once;
// the console title "KEX4 Console" (on a terminal) and the banner "Brenvik
// Engine 2.02"; the main thread; the serializer's functions; the settings
// record with its defaults; the save folder and its files; the crash
// reports of fatal signals (crash_report.h); initialize; then
// the framework loop until it ends, and the game object goes. An error that
// escapes the loop saves the replay in crash mode, then the crash report.
//
// Exit codes: 0 after a normal end (closing the window, or the frame limit
// of "-frames"); 1 when start-up cannot go on (a missing data folder:
// "Could not find data folder: " and the path on standard error; a game
// object that cannot be made; a fatal box) or when an error escapes the
// loop (after the crash report). A fatal signal ends it by that signal,
// after its crash report. A run that ended normally prints a summary:
// frames drawn, ticks run and dropped, start-up time, graphics backend and
// renderer, data and save folders.
//
// Threads: the main thread; returns once the loop has ended.

#include <string>
#include <vector>

namespace program {

int Main(const std::vector<std::string>& args);

}  // namespace program
