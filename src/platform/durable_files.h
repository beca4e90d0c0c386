#pragma once
// Writing the player's files so that a crash, a kill or a power cut at any
// moment leaves each file whole: either as it was or as newly written, never
// cut short.
//
// Both functions write the bytes to a temporary file of a unique name in the
// target's folder ("<name>.tmp-XXXXXX", which matches no name the program
// looks for), flush it to the disk, give it the target's name and flush the
// folder, so that the new name survives too. replace_file_durably replaces
// an existing target; create_file_durably never does: an existing target
// makes it fail and stay untouched. On failure the temporary is removed and
// IOException raised (the system's reason, then the path); a process killed
// midway leaves at most one stray temporary.
//
// Threads: any; nothing is shared. Cost: two flushes to the disk per call.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

void replace_file_durably(const std::string& path, std::span<const uint8_t> bytes);
void create_file_durably(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
