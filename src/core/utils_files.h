#pragma once
// File-system helpers of utils: replacing a kept file crash-safely, creating
// and deleting single files with retries, copying files into folders that may not exist yet, copying and
// deleting whole folder trees, dated file names for reports, and reading the
// frame number at the end of an image file name.
//
// Cost: delete_file and create_file block the calling thread for one second
// per failed attempt (plus a memory-release pass); they are for the main
// thread or a worker that may wait. Everything else is a plain file-system
// call. Paths use the platform syntax; relative paths are taken against the
// current working directory.
//
// Errors: file-system failures are IOException (message: the system's reason,
// then the path); the retrying helpers raise Exception with their own text
// after the last attempt. A missing folder part (a bare file name) given to
// create_file or file_copy means the current folder: no folder is created.
//
// Threads: any thread. The helpers keep no state; file_helper_environment()
// is changed only before any helper runs: by the program at start-up, which
// installs the shell's memory reclaim as the release pass (core does nothing
// there on its own), and by tests.

#include "core/array.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace utils {

struct LocalDateTime {
    int32_t year = 1;
    int32_t month = 1;  // 1 (January) to 12
    int32_t day = 1;
    int32_t hour = 0;   // 0 to 23
    int32_t minute = 0;
    int32_t second = 0;
};

// What the helpers need of the machine besides the file system. Tests swap in
// a fixed clock and a wait that returns at once, so retries take no real time.
// release_unreferenced_memory does nothing until the program installs its
// memory reclaim.
struct FileHelperEnvironment {
    std::function<LocalDateTime()> local_now;
    std::function<void(int32_t milliseconds)> wait_milliseconds;
    std::function<void()> release_unreferenced_memory;
};
FileHelperEnvironment& file_helper_environment();

// prefix (made a full path) + "_" + e.g. "2026_Dec15_20h50m25s" + extension.
// English month names whatever the locale. When a file of that name already
// exists (two reports in the same second), "_2", "_3", ... is appended to the
// date so that the earlier file is kept.
std::string get_file_path_with_current_date(const std::string& prefix, const std::string& extension);

// Makes bytes the whole content of the file at path so that, whatever stops
// the write (a crash, a kill, a full disk, a power cut), the file holds
// either its old content or all of the new, never a mix or a cut: the bytes
// go to a temporary of a name no other writer uses ("<path>.<process>-<n>.tmp",
// same folder), are flushed to the disk, the temporary is renamed over the
// target, and the folder is flushed so that the rename lasts too. The file
// keeps the permissions of the one it replaces; a new file gets the usual
// default. Any number of writers may replace one file at once; the last
// rename wins. On failure the old file is left as it was, the temporary is
// removed and IOException is raised; only a writer killed mid-write leaves its
// temporary behind. Costs two disk flushes.
void replace_file_atomically(const std::string& path, std::string_view bytes);
// The same for a file that must not exist yet (a backup): the temporary is
// linked to the name instead of renamed, so an existing file is never
// replaced and makes it fail (IOException "File exists: ...").
void create_file_atomically(const std::string& path, std::string_view bytes);
// Removes the files directly in folder that are temporaries of the two
// writers above ("<name>.<process>-<n>.tmp") left by a process that no longer
// runs (killed mid-write); a running process's temporaries, every other file
// and sub-folders are left alone, as is a missing folder. A file that cannot
// be removed is skipped. Returns how many were removed.
int32_t remove_stray_temporaries(const std::string& folder);

void delete_file(const std::string& path, int32_t attempts);
// The new, empty file open for reading and writing (binary).
std::fstream create_file(const std::string& path, int32_t attempts);
void file_copy(const std::string& source, const std::string& destination, bool overwrite);
// Files whose path ends with one of excludedEndings (case-sensitive) are not
// copied; excludedEndings may be missing.
void copy_whole_directory(const std::string& source, const std::string& destination,
                          const Array<std::string>& excludedEndings);
void delete_whole_directory(const std::string& folder);

// The decimal number ending the file name (folder and extension removed), or
// -1 when there is none or it does not fit in an Int32.
int32_t get_file_number(const std::string& path);
// get_file_number of each path; a missing array gives an empty one.
Array<int32_t> file_array_to_image_id_array(const Array<std::string>& paths);

}  // namespace utils
