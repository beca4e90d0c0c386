#pragma once
// Runs a program as a child process and waits for it: its arguments, extra
// environment variables (NAME=value, added to or replacing the test's own),
// its working folder; standard output and error are gathered into one text.
// The child is killed (by its pid) when it has not ended within the time
// limit, and the result says so. A signal, when given, is sent (by pid)
// once the output holds a marker text, so what the program did before it is
// decided by the program, not by timing.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exitCode = -1;   // -1 when it did not end normally
    int endingSignal = 0;  // the signal that ended it, when one did (SIGKILL after a time-out)
    bool timedOut = false;
    std::string output;  // standard output and error, interleaved as written
};

struct SignalAfterOutput {
    int signal = 0;
    std::string marker;
};

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& workingFolder,
                       std::chrono::seconds timeLimit, const std::optional<SignalAfterOutput>& signal = std::nullopt);

}  // namespace test_support
