#pragma once
// The crash report: what the player sees and can send when an error escapes
// the frame loop or a worker thread. show_error_report builds the report text
// (error_report_text), writes a game dump for it (its path, or why it failed,
// replaces the "$$GAME_DUMP_MESSAGE$$" mark), writes the text into the save
// folder as "crash_<date>.txt" (whole or not at all), prints the error (and
// those nested in it) on standard error, logs the report's path and opens it
// in the desktop's viewer (report_viewer.h); when no viewer shows it, a
// message box (crashReportBoxTitle, report_location_text) names the report's
// path instead. It never raises: a nested error, an empty
// message, a dump failing half-way or an unwritable save folder only change
// what is written; when the report cannot be written it goes to standard
// error instead. The caller then ends the process with exit code 1.
//
// The report names the frames of the thread that made the error, where it
// was made (framework/stack_symbols.h), and those of each error nested in
// it; an error of the standard library's own kinds has none.
//
// arm_fatal_signal_crash_reports makes a fatal signal (SIGSEGV, SIGABRT,
// SIGFPE, SIGBUS) write a crash report too, of the same name and head, with
// the signal and the stopped thread's frames in place of the error, and no
// game dump (fatalSignalDumpMessage says so); the process then ends by the
// signal (framework/fatal_signal_reports.h). Armed once the save folder
// exists.
//
// Threads: the thread whose error it reports. Off the main thread the report
// leaves out the tick's progress markers and the dump only what is safe to
// read there (see game_dump_file.h).

#include <exception>
#include <string>
#include <string_view>

namespace program {

inline constexpr std::string_view gameDumpMessageMark = "$$GAME_DUMP_MESSAGE$$";
// Where players send their reports.
inline constexpr std::string_view supportContactAddress = "support@brenvik-games.com";

inline constexpr const char* crashReportBoxTitle = "Crash report";
inline constexpr std::string_view fatalSignalDumpMessage =
    "No game dump could be written: the game stopped on a fatal signal.";

std::string error_report_text(const std::exception& error);
// The box's text when no viewer could show the report at `path`.
std::string report_location_text(const std::string& path);
void show_error_report(const std::exception& error);
// The main thread, once.
void arm_fatal_signal_crash_reports();

}  // namespace program
