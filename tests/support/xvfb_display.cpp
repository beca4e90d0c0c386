/*
 * Starts an Xvfb process and points DISPLAY at it for the object's lifetime. The constructor finds
 * the program on PATH, spawns it with a pipe as descriptor 3 and waits for the display number to
 * arrive there; only then does it record the pid and change DISPLAY. A failure on the way leaves a
 * reason and no pid, and the destructor acts only when there is a pid.
 */
#include "support/xvfb_display.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::optional<std::string> find_on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no colon after it, so its end is the string's length. For
        // "/usr/bin:/bin" the ends are 8 and 13, and start then becomes 14, which stops the loop.
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// Reads the display number Xvfb writes once it accepts connections.
std::optional<std::string> read_display_number(int fd, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        // At least 1 ms is passed, since a negative timeout would make poll wait without limit.
        // Timeouts and interrupted calls go round again until the deadline.
        if (poll(&entry, 1, std::max(left, 1)) <= 0) continue;
        char buffer[32];
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // Zero means the write end is closed, so a server that dies early is noticed at once, not
        // at the deadline.
        if (count <= 0) return std::nullopt;
        text.append(buffer, static_cast<size_t>(count));
        if (text.find('\n') != std::string::npos) return text.substr(0, text.find('\n'));
    }
    return std::nullopt;
}

}  // namespace

bool running_under_ci()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

XvfbDisplay::XvfbDisplay(int width, int height, int depth)
{
    // A fresh-process child runs the test body again: it uses the parent's
    // server (DISPLAY is inherited) instead of starting one it cannot end.
    if (!::testing::GTEST_FLAG(internal_run_death_test).empty()) {
        const char* inherited = std::getenv("DISPLAY");
        // The pid stays -1 here, so the child's destructor neither ends the parent's server nor
        // touches DISPLAY.
        _inherited = inherited != nullptr;
        if (_inherited) _name = inherited;
        else _reason = "no display in the child process";
        return;
    }
    const std::optional<std::string> xvfb = find_on_path("Xvfb");
    if (!xvfb) {
        _reason = "Xvfb is not installed (package xvfb)";
        return;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        _reason = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> args = {*xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server gets the pipe's write end as descriptor 3 and nothing else of
    // ours: a pipe it kept open could keep a reader of ours waiting.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, xvfb->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While our own copy of the write end is open, the read would never see the end of file if the
    // server exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        // posix_spawn returns its error number, so errno is not consulted.
        _reason = std::string("could not start Xvfb: ") + std::strerror(spawned);
        return;
    }
    const std::optional<std::string> number = read_display_number(pipeFds[0], std::chrono::seconds(10));
    close(pipeFds[0]);
    if (!number) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        _reason = "Xvfb did not come up";
        return;
    }
    _pid = pid;
    _name = ":" + *number;
    // Left empty when DISPLAY was unset, so that the destructor removes the variable instead of
    // setting it to an empty string.
    if (const char* previous = std::getenv("DISPLAY")) _previousDisplay = previous;
    setenv("DISPLAY", _name.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay()
{
    if (_pid <= 0) return;
    if (_previousDisplay)
        setenv("DISPLAY", _previousDisplay->c_str(), 1);
    else
        unsetenv("DISPLAY");
    kill(_pid, SIGTERM);
    int status = 0;
    // Reaps the server, so no zombie process is left and it has ended before the destructor
    // returns.
    waitpid(_pid, &status, 0);
}
