#pragma once
// platform::get_system_info: the machine's description for a game dump,
// written into "dxdiag.txt" in the save folder and returned. Read from uname
// and /proc: operating system, kernel and machine kind, the distribution's
// name, the processor model and count, and the memory. The machine's network
// name and anything that identifies the user are left out.
//
// On any error it returns "Could not do dxdiag: {0} {1}" with the error's
// type and message, and the file may be missing.
//
// Threads: any; a few small file reads and one file write.

#include <string>

namespace platform {

std::string get_system_info();

}  // namespace platform
