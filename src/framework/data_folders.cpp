/*
 * Resolves the shipped data folder and the per-user save path. The data folder is chosen once and
 * kept in state shared under dataFolderLock, which the setters replace; save paths keep no state
 * and are worked out from the platform name and environment on each call.
 */
#include "framework/data_folders.h"

#include "core/exceptions.h"

#include <SDL_platform.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

const char* const saveFolderName = "Kexorin 4 Save and Config";

// Guards the two variables below, which are changed together so that the flag describes the
// current choice.
std::mutex dataFolderLock;
std::optional<std::string> chosenDataFolder;
bool developmentFolderChosen = false;

bool folder_exists(const std::string& path)
{
    // With an error code the check does not throw on file system errors: a path that cannot be
    // examined counts as absent.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// Runs with dataFolderLock held, as it sets developmentFolderChosen. The last fallback is returned
// unchecked; get_data_folder tests it.
std::string choose_data_folder()
{
    for (const char* developmentFolder : {"../KEX4/.bin.build/data", "../../KEX4/.bin.build/data"}) {
        if (folder_exists(developmentFolder)) {
            developmentFolderChosen = true;
            return developmentFolder;
        }
    }
    return "../data";
}

std::string environment(const char* name)
{
    // getenv returns null for an unset variable, so unset and empty look the same to callers.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string home_folder()
{
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // No HOME in the environment (a service, a stripped shell): the account
    // entry still knows, and the save folder must stay per user.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry is reported as success with found null, so both are tested. pw_dir points
    // into buffer and is copied before that is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
        home = found->pw_dir;
    return home;
}

std::string join(const std::string& folder, const std::string& name)
{
    if (name.empty()) return folder;
    return folder + "/" + name;
}

}  // namespace

std::string get_data_folder()
{
    std::string folder;
    {
        std::lock_guard lock(dataFolderLock);
        if (!chosenDataFolder) chosenDataFolder = choose_data_folder();
        folder = *chosenDataFolder;
    }
    // Tested on a copy after the lock is released, so disk access holds up no other caller. A
    // failure leaves the choice in place.
    if (!folder_exists(folder)) throw Exception("Could not find data folder: " + folder);
    return folder;
}

bool uses_development_data_folder()
{
    std::lock_guard lock(dataFolderLock);
    return developmentFolderChosen;
}

void set_data_folder(std::string folder)
{
    std::lock_guard lock(dataFolderLock);
    chosenDataFolder = std::move(folder);
    developmentFolderChosen = false;
}

void set_data_folder_for_tests(std::optional<std::string> folder)
{
    std::lock_guard lock(dataFolderLock);
    chosenDataFolder = std::move(folder);
    developmentFolderChosen = false;
}

std::string get_save_file_path_for_platform(const std::string& platformName, const std::string& fileName)
{
    std::string root;
    if (platformName == "Linux") {
        root = environment("XDG_DATA_HOME");
        if (root.empty()) root = home_folder() + "/.local/share";
    } else if (platformName == "Mac OS X") {
        root = home_folder() + "/Library/Application Support";
    } else {
        throw Exception("SDL platform unhandled: " + platformName);
    }
    // A root of "/d" and the name "x" give "/d/", the save folder's name, then "/x".
    return join(join(root, saveFolderName), fileName);
}

std::string get_save_file_path(const std::string& fileName)
{
    return get_save_file_path_for_platform(SDL_GetPlatform(), fileName);
}

}  // namespace platform
