/*
 * Makes folders for tests and keeps a mutex-guarded list of them, each with the id of the process
 * that made it, so that they can be removed when destructors do not run. The constructor lists a
 * folder once it exists and the destructor unlists it before deleting it; folders still listed are
 * removed at exit.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

struct HeldFolder {
    std::filesystem::path path;
    pid_t owner = 0;
};

std::mutex heldLock;

std::vector<HeldFolder>& held_folders()
{
    static std::vector<HeldFolder> folders;
    return folders;
}

void hold(const std::filesystem::path& path)
{
    std::lock_guard lock(heldLock);
    held_folders().push_back({path, getpid()});
    // Registered after the list exists, so it runs before the list is destroyed.
    static const bool removedAtExit = std::atexit(remove_held_temp_folders) == 0;
    (void)removedAtExit;
}

void release(const std::filesystem::path& path)
{
    std::lock_guard lock(heldLock);
    auto& folders = held_folders();
    std::erase_if(folders, [&](const HeldFolder& folder) { return folder.path == path; });
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix)
{
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            (prefix + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so an earlier run may have left a folder of this very name.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
    hold(_path);
}

TempFolder::~TempFolder()
{
    release(_path);
    std::error_code ignored;
    // The error_code overload reports failure without a filesystem_error, which must not leave a
    // destructor.
    std::filesystem::remove_all(_path, ignored);
}

void remove_held_temp_folders()
{
    std::lock_guard lock(heldLock);
    const pid_t self = getpid();
    for (const HeldFolder& folder : held_folders()) {
        std::error_code ignored;
        // A forked child inherits a copy of the list; the owner check makes it skip its parent's
        // entries.
        if (folder.owner == self) std::filesystem::remove_all(folder.path, ignored);
    }
}

// Present only in a build with coverage counters (tools/coverage.sh).
extern "C" void __gcov_dump() __attribute__((weak));

void exit_removing_held_temp_folders(int code)
{
    remove_held_temp_folders();
    // _Exit need not flush stdio buffers, so pending output is written here.
    std::fflush(nullptr);
    // _Exit skips the exit handlers that write the counters, and a test's
    // fresh process reaches most of what the window tests play.
    if (__gcov_dump) __gcov_dump();
    std::_Exit(code);
}

void write_text_file(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write test file " + path);
    file << text;
}

std::string read_text_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that did not open yields an empty string, while write_text_file throws.
    text << file.rdbuf();
    return text.str();
}
