/*
 * Starts openbox for the tests and waits until the X server reports a window manager, or records
 * why there is none. The destructor ends the process it started.
 */
#include "support/window_manager.h"

#include "framework/x11_window_manager.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

WindowManager::WindowManager()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        _reason = "no X server to manage";
        return;
    }
    std::string program = "openbox";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp returns the error number itself, so strerror gets that and not errno.
    const int spawned = posix_spawnp(&_pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        _pid = -1;
        XCloseDisplay(display);
        _reason = std::string("openbox is not installed (package openbox): ") + std::strerror(spawned);
        return;
    }
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(_running = xna::window_manager_running(display)) && std::chrono::steady_clock::now() < giveUpAt) {
        // An openbox that has already exited ends the wait early. This call reaps it, so the pid
        // is cleared to keep the destructor from signalling it.
        if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
            _pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    if (!_running) _reason = "openbox did not come up";
}

WindowManager::~WindowManager()
{
    // kill would take 0 or -1 as a whole group of processes, not one child.
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}
