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
        if (poll(&entry, 1, std::max(left, 1)) <= 0) continue;
        char buffer[32];
        const ssize_t count = read(fd, buffer, sizeof buffer);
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
    const std::string fd = std::to_string(pipeFds[1]);
    std::vector<std::string> args = {*xvfb, "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end stays open in the child (no close-on-exec on it); its output goes nowhere.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    fcntl(pipeFds[1], F_SETFD, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, xvfb->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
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
    waitpid(_pid, &status, 0);
}
