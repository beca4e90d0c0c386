#pragma once
// TempFolder: a fresh, empty folder under the system temp folder for one test,
// removed with everything in it when the object goes away.
//
// A test body run in a child process (a death test, run_in_fresh_process)
// ends without destructors: the folders its process made and still holds are
// removed by remove_held_temp_folders(), which run_body_and_exit and a normal
// exit call. A forked child never removes the folders its parent made.

#include <filesystem>
#include <string>

class TempFolder {
public:
    // Named <prefix><process id>_<counter>.
    explicit TempFolder(const std::string& prefix = "kex_test_");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The full path of a name inside the folder, as text.
    std::string operator/(const std::string& relative) const { return (_path / relative).string(); }

private:
    std::filesystem::path _path;
};

// Removes every folder this process made whose TempFolder still exists.
void remove_held_temp_folders();
// That, then ends the process at once with the code (a process ending the
// program's way, as a death test's child does, runs no destructors).
[[noreturn]] void exit_removing_held_temp_folders(int code);

// Writes text to a file, creating it (not its folder).
void write_text_file(const std::string& path, const std::string& text);
std::string read_text_file(const std::string& path);
