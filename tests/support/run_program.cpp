/*
 * Starts a child with posix_spawn, its output going to a file in a scratch folder, and polls until
 * it ends or its time is up. The same file is searched for the marker during the run and read
 * whole at the end.
 */
#include "support/run_program.h"

#include "support/temp_folder.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test_support {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& workingFolder,
                       std::chrono::seconds timeLimit, const std::optional<SignalAfterOutput>& signal)
{
    TempFolder scratch;
    const std::string outputPath = scratch / "output.txt";

    std::vector<std::string> argStrings = {program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argStrings is complete, as growing the vector could move the
    // strings. The environment below follows the same order.
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Compares the names before the '=', so an extra "LANG=C" drops an inherited "LANG=en"
        // instead of leaving two entries.
        for (const auto& extra : environment) replaced |= extra.substr(0, extra.find('=')) == name;
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one open file gives both streams one write position, so neither overwrites the
    // other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // Comes after the output file is opened, so a relative output path would not depend on the
    // working folder. A relative program path is looked up from the new folder.
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted. The exit code
        // stays -1.
        run.output = std::string("could not start ") + program + ": " + std::strerror(spawned);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    int status = 0;
    // Starts out true when no signal was asked for, which keeps the loop from reading the empty
    // optional. Once true, it also stops a second sending.
    bool signalled = !signal;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (!signalled && read_text_file(outputPath).find(signal->marker) != std::string::npos) {
            kill(pid, signal->signal);
            signalled = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits for the killed child to be reaped, which also fills in the status that
            // endingSignal is read from.
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a time-out the exit code stays -1, even if the child ended by itself just before the
    // kill.
    if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.endingSignal = WTERMSIG(status);
    std::ifstream in(outputPath);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

}  // namespace test_support
