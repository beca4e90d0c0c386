#pragma once
// Reading a kept file whole (the player's save game and settings, a replay)
// with bounds that hold whatever sits at its path: only a regular file is
// read (a symbolic link counts as its target), a FIFO, a device or a folder
// is refused without being waited on, and a file larger than the most bytes
// a file of its kind can hold is refused before anything is read (one that
// grows while it is read stops one byte past that bound and is refused too).
//
// Errors: a missing file raises FileNotFoundException "Could not find file
// '<path>'." (DirectoryNotFoundException "Could not find a part of the path
// '<path>'." when its folder is missing too); a refused file raises
// IOException "Not a regular file: '<path>'" or "<size> bytes, more than a
// file of its kind can hold (<maxBytes>): '<path>'"; a failing system call
// raises IOException with the system's reason and the path.
//
// Threads: any; no state. Cost: the file's bytes once, never more than
// maxBytes + 1.

#include <cstdint>
#include <string>

namespace utils {

std::string read_regular_file(const std::string& path, int64_t maxBytes);

// Opens the file for reading and closes it again without waiting on it (a
// FIFO with no writer opens at once); the errors of read_regular_file but
// the two refusals.
void open_and_close_for_reading(const std::string& path);

}  // namespace utils
