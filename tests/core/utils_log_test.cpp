/*
 * Drives utils::log_write_line and utils::data_error and checks the three places a line can end
 * up: the console, the registered listeners and the stored list. With no listener a line goes to
 * standard output and is stored; once listeners exist they receive it in place of the console.
 * Console text is read back through a pseudo-terminal or gtest's capture, stored lines through
 * LogLinesSince or a snapshot of utils::logLineList. The list and the listeners are shared by the
 * whole process, so tests that register a listener run in run_in_fresh_process, and list checks
 * count from a starting point taken first.
 */
#include "core/utils_log.h"

#include "support/fresh_process.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using utils::LogImportanceEnum;

namespace {

// What `write` puts on standard output when that is a terminal (a raw
// pseudo-terminal, so line ends stay as written).
std::string terminal_output_of(const std::function<void()>& write)
{
    // O_NOCTTY, here and on the other side, keeps the pseudo-terminal from becoming the
    // controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    // Both calls must come before the terminal side is opened: it stays locked until unlockpt.
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios raw{};
    // The current settings are read first because cfmakeraw changes some flags of an existing
    // termios and leaves the rest as they are.
    tcgetattr(terminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    // Text still buffered from before must leave through the old descriptor, or it would be
    // counted as output of `write`. The flush after `write` is the counterpart: it empties the
    // buffer while descriptor 1 is still the terminal.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(terminal, STDOUT_FILENO);
    // Nothing reads from master until `write` has returned, so its output has to fit in the
    // terminal's buffer; the single short lines used here do.
    write();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(terminal);
    std::string output;
    char buffer[256];
    // The zero timeout makes poll answer at once, so the loop ends when no bytes are waiting
    // instead of blocking. The terminal side is already closed by now, and a read may then fail
    // rather than return 0, hence the test for n <= 0.
    for (pollfd ready{master, POLLIN, 0}; poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    return output;
}

}  // namespace

// No listener is ever registered in this process (listener tests run in a
// child process), so every line here takes the console path.
TEST(Log, ConsoleLineIsColouredByImportanceOnATerminalOnlyAndStored)
{
    // `terminal` is the exact byte sequence expected on a terminal. `stored` is the plain line,
    // used both for the stored list and, with a line end added, for output captured in a file.
    struct Case {
        std::string category;
        std::string message;
        LogImportanceEnum importance;
        std::string terminal;
        std::string stored;
    };
    // Warning, error and fatal start with a colour code (33 yellow, 31 red, 35 magenta); info,
    // debug and count have none. The reset code closes each line in all six cases, and it comes
    // after the line end, not before it.
    const Case cases[] = {
        {"online", "platform leave lobby called", LogImportanceEnum::info, "[online] platform leave lobby called\n\x1b[0m",
         "[online] platform leave lobby called"},
        {"", "x", LogImportanceEnum::debug, "[] x\n\x1b[0m", "[] x"},
        {"c", "w", LogImportanceEnum::warning, "\x1b[33m[c] w\n\x1b[0m", "[c] w"},
        {"c", "e", LogImportanceEnum::error, "\x1b[31m[c] e\n\x1b[0m", "[c] e"},
        {"c", "f", LogImportanceEnum::fatal, "\x1b[35m[c] f\n\x1b[0m", "[c] f"},
        {"c", "n", LogImportanceEnum::count, "[c] n\n\x1b[0m", "[c] n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Created anew for each case, so it sees just the two writes below: one to the terminal,
        // one to the capture file. Both must be stored without escape codes.
        const LogLinesSince stored;
        EXPECT_EQ(terminal_output_of([&] { utils::log_write_line(c.category, c.message, c.importance); }), c.terminal);
        testing::internal::CaptureStdout();  // a file: no escape codes
        utils::log_write_line(c.category, c.message, c.importance);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.stored + "\n");
        EXPECT_EQ(stored.lines(), (std::vector<std::string>{c.stored, c.stored}));
    }
}

// Info and debug stay on standard output, while warning, error and fatal appear on both streams.
// The second half checks that a line is not doubled when both descriptors lead to the same place.
TEST(Log, WarningsAndErrorsGoToStandardErrorTooAndShowOnceWhereBothOutputsAreOne)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    utils::log_write_line("c", "i", LogImportanceEnum::info);
    utils::log_write_line("c", "d", LogImportanceEnum::debug);
    utils::log_write_line("c", "w", LogImportanceEnum::warning);
    // Stands in for the error level: data_error yields a line of category DataError whose message
    // is "[a] b".
    utils::data_error("a", "b");
    utils::log_write_line("c", "f", LogImportanceEnum::fatal);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[c] i\n[c] d\n[c] w\n[DataError] [a] b\n[c] f\n");
    EXPECT_EQ(errors, "[c] w\n[DataError] [a] b\n[c] f\n");

    // Standard error sent where standard output goes (2>&1): each line once.
    testing::internal::CaptureStdout();
    std::fflush(stderr);
    const int savedError = dup(STDERR_FILENO);
    // CaptureStdout has already pointed descriptor 1 at its file, so this makes descriptor 2 a
    // duplicate of the same open file. Writing to both without noticing would leave "[c] e" there
    // twice.
    dup2(STDOUT_FILENO, STDERR_FILENO);
    utils::log_write_line("c", "e", LogImportanceEnum::error);
    // Flushed before the old descriptor returns, so that anything buffered for standard error
    // still lands in the captured file and would be seen by the check.
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[c] e\n");
}

// Without a category the line still gets its brackets, giving "[] x".
TEST(Log, TwoArgumentFormAndDataErrorBuildTheirLines)
{
    const LogLinesSince stored;
    testing::internal::CaptureStdout();
    utils::log_write_line("x", LogImportanceEnum::info);
    utils::data_error("a", "b");
    EXPECT_EQ(stored.lines(), (std::vector<std::string>{"[] x", "[DataError] [a] b"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[] x\n[DataError] [a] b\n");
}

// Eight threads write 400 numbered lines each. Threads may interleave freely, but the lines of one
// thread must keep their order and no line may be lost or torn.
TEST(Log, LinesFromManyThreadsAreAllStoredWholeAndInOrderPerThread)
{
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 400;
    // Earlier tests in this process may have stored lines already, so the checks start at this
    // count instead of at 0.
    const int32_t before = utils::logLineList.Count();

    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i)
                utils::log_write_line("t" + std::to_string(t), std::to_string(i), LogImportanceEnum::warning);
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::string console = testing::internal::GetCapturedStdout();

    const List<std::string> lines = utils::logLineList.snapshot();
    // An assertion rather than an expectation, since the loop below relies on the count: 8 * 400 =
    // 3200 new lines.
    ASSERT_EQ(lines.Count(), before + threadCount * linesPerThread);
    // next[t] is the number that the next line of thread t has to carry. A lost, repeated or
    // swapped line breaks the match at once.
    std::vector<int> next(threadCount, 0);
    for (int32_t i = before; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Takes the single digit after "[t", which works for thread numbers 0 to 9; threadCount
        // must therefore not exceed 10.
        const int t = line[2] - '0';
        ASSERT_EQ(line, "[t" + std::to_string(t) + "] " + std::to_string(next[t]));
        ++next[t];
    }

    // Each console line comes whole.
    std::istringstream stream(console);
    std::string consoleLine;
    // A torn or merged line would either begin with something other than "[t" or change the total
    // of 3200.
    int consoleLines = 0;
    while (std::getline(stream, consoleLine)) {
        ASSERT_TRUE(consoleLine.starts_with("[t")) << consoleLine;
        ++consoleLines;
    }
    EXPECT_EQ(consoleLines, threadCount * linesPerThread);
}

TEST(Log, ListenersReplaceTheConsoleAndTheLineIsStillStored)
{
    run_in_fresh_process([] {
        std::vector<std::string> calls;
        utils::log_add_listener([&](const std::string& category, const std::string& message, LogImportanceEnum importance) {
            // The importance is recorded as its number, so the expected text below also pins fatal
            // to the value 4.
            calls.push_back("first " + category + "|" + message + "|" + std::to_string(static_cast<int>(importance)));
        });
        utils::log_add_listener(nullptr); // adds nothing
        utils::log_add_listener([&](const std::string& category, const std::string& message, LogImportanceEnum) {
            calls.push_back("second " + category + "|" + message);
        });

        const LogLinesSince stored;
        testing::internal::CaptureStdout();
        utils::log_write_line("cat", "boom", LogImportanceEnum::fatal);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // The first listener comes before the second: they are called in the order in which they
        // were added, and the null one in between leaves no trace.
        EXPECT_EQ(calls, (std::vector<std::string>{"first cat|boom|4", "second cat|boom"}));
        EXPECT_EQ(stored.lines(), std::vector<std::string>{"[cat] boom"});
    });
}

TEST(Log, ListenersReceiveDataErrorsAndBothFormsUnchanged)
{
    run_in_fresh_process([] {
        const LogListenerRecorder recorder;
        utils::data_error("a", "b");
        utils::log_write_line("x", LogImportanceEnum::debug);
        // Listeners get category and message apart and without the console's brackets:
        // data_error("a", "b") arrives as "DataError" and "[a] b", the two-argument form with an
        // empty category.
        EXPECT_EQ(recorder.calls(), (std::vector<LoggedCall>{{"DataError", "[a] b", LogImportanceEnum::error},
                                                             {"", "x", LogImportanceEnum::debug}}));
    });
}

TEST(Log, ListenerErrorReachesTheCallerAndTheLineIsNotStored)
{
    run_in_fresh_process([] {
        utils::log_add_listener([](const std::string&, const std::string& message, LogImportanceEnum) {
            if (message == "bad") throw std::runtime_error("listener failed");
        });
        const LogLinesSince stored;
        utils::log_write_line("ok", LogImportanceEnum::info);
        // The exception passes through log_write_line to its caller. That "bad" is missing from
        // the stored lines shows that listeners run before the line is stored.
        EXPECT_THROW(utils::log_write_line("bad", LogImportanceEnum::info), std::runtime_error);
        EXPECT_EQ(stored.lines(), std::vector<std::string>{"[] ok"});
    });
}

TEST(Log, ListenersAddedWhileOtherThreadsLogAreCalledWithWholeSets)
{
    run_in_fresh_process([] {
        constexpr int listenerCount = 50;
        std::atomic<int> calls{0};
        // Added before the writers start, so that their "spin" lines go to a listener from the
        // beginning and do not flood the console.
        utils::log_add_listener([&](const std::string&, const std::string&, LogImportanceEnum) { ++calls; });
        std::atomic<bool> adding{true};
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&] {
                while (adding) utils::log_write_line("spin", LogImportanceEnum::debug);
            });
        }
        // Starts at 1 because one listener is already registered: 1 + 49 = 50.
        for (int i = 1; i < listenerCount; ++i)
            utils::log_add_listener([&](const std::string&, const std::string&, LogImportanceEnum) { ++calls; });
        adding = false;
        // The writers must have ended before the counter is reset, or a late "spin" line would add
        // to the count of the single line "after".
        for (std::thread& writer : writers) writer.join();

        calls = 0;
        utils::log_write_line("after", LogImportanceEnum::info);
        EXPECT_EQ(calls, listenerCount);
    });
}
