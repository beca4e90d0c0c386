#include "framework/report_viewer.h"

#include <cstdlib>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

bool in_desktop_session()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

}  // namespace

bool open_in_desktop_viewer(const std::string& path)
{
    if (!in_desktop_session()) return false;
    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    const auto giveUpAt = std::chrono::steady_clock::now() + viewerWaitLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < giveUpAt) {
        // An opener that ended on its own says whether it found a viewer:
        // xdg-open fails when the desktop has none for the file.
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace platform
