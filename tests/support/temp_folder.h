#pragma once
// TempFolder: a fresh, empty folder under the system temp folder for one test,
// removed with everything in it when the object goes away.

#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The full path of a name inside the folder, as text.
    std::string operator/(const std::string& relative) const { return (_path / relative).string(); }

private:
    std::filesystem::path _path;
};

// Writes text to a file, creating it (not its folder).
void write_text_file(const std::string& path, const std::string& text);
std::string read_text_file(const std::string& path);
