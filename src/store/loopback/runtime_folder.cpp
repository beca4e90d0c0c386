/*
 * Picks a base folder, checks that it is private, then makes and checks the store's folder inside
 * it, so a name planted beforehand at either level is refused.
 */
#include "store/loopback/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::loopback {

namespace {

// Empty when the folder is ours and closed to others, else why not.
std::string check_private(const std::string& path)
{
    struct stat info {};
    // lstat, so a symbolic link is judged as itself and refused as no folder.
    if (::lstat(path.c_str(), &info) != 0) return "cannot read " + path;
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    if (info.st_uid != ::getuid()) return path + " belongs to another user";
    // Any group or other bit refuses the folder: 0750 & 077 leaves 050.
    if ((info.st_mode & 077) != 0) return path + " is open to other users";
    return {};
}

}  // namespace

bool make_private_folder(const std::string& path)
{
    // EEXIST also covers a file or link of that name; check_private tells them apart afterwards.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::optional<std::string> open_runtime_folder(std::string& error)
{
    std::string base;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        base = runtime;
    } else {
        std::error_code ignored;
        base = (std::filesystem::temp_directory_path(ignored) / ("kex4-store-" + std::to_string(::getuid()))).string();
        make_private_folder(base);
    }
    error = check_private(base);
    if (!error.empty()) return std::nullopt;
    const std::string folder = base + "/kex4-loopback";
    if (!make_private_folder(folder) || !(error = check_private(folder)).empty()) {
        // An empty error here means the creation failed, as the check did not run.
        if (error.empty()) error = "cannot create " + folder;
        return std::nullopt;
    }
    return folder;
}

}  // namespace platform::loopback
