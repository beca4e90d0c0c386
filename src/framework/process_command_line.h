#pragma once
// The arguments this process was started with, as the system keeps them
// (/proc/self/cmdline): the program's own name first. Read where no argv is
// at hand (the store start-up, the offline switch).

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> process_command_line();

}  // namespace platform
