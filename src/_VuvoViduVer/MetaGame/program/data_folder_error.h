#pragma once
// A data folder the game cannot start from (missing, or with a damaged or
// empty "bigfile", texture container or texture table): the start-up's
// fatal box, with its own title and the reason as its text, printed to
// standard error as well; the process then ends with exit code 1.
//
// Threads: the main thread, at start-up.

#include <string>

namespace program {

inline constexpr const char* dataFolderErrorTitle = "Can not read the game data.";

[[noreturn]] void show_data_folder_error_and_exit(const std::string& message);

}  // namespace program
