#pragma once
// TestSaveFolder: for one test, the save folder of platform::get_save_file_path
// is a fresh folder ($XDG_DATA_HOME points into a temporary folder, which is
// removed afterwards), the save-files clock reads `now`, and the newest
// backup time starts unknown again. Everything is put back when the object
// goes away.

#include "platform/save_files.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <string>

class TestSaveFolder {
public:
    TestSaveFolder() : _previousClock(platform::saveFilesClock), _previousBackupTime(platform::mostRecentSaveBackupTime)
    {
        _environment.set("XDG_DATA_HOME", _root.path().c_str());
        std::filesystem::create_directories(path(""));
        platform::saveFilesClock = [this] { return now; };
        platform::mostRecentSaveBackupTime = std::chrono::system_clock::time_point::min();
    }
    ~TestSaveFolder()
    {
        platform::saveFilesClock = _previousClock;
        platform::mostRecentSaveBackupTime = _previousBackupTime;
    }
    TestSaveFolder(const TestSaveFolder&) = delete;
    TestSaveFolder& operator=(const TestSaveFolder&) = delete;

    // The path of a file in the save folder ("" for the folder).
    std::string path(const std::string& name) const
    {
        const std::string folder = (_root.path() / "Kexorin 4 Save and Config").string();
        return name.empty() ? folder : folder + "/" + name;
    }

    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();

private:
    TempFolder _root;
    ScopedEnvironment _environment;
    platform::SaveClock _previousClock;
    std::chrono::system_clock::time_point _previousBackupTime;
};
