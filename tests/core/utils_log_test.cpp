#include "core/utils_log.h"

#include "support/fresh_process.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using utils::LogImportanceEnum;

// No listener is ever registered in this process (listener tests run in a
// child process), so every line here takes the console path.
TEST(Log, ConsoleLineIsColouredByImportanceResetAndStored)
{
    struct Case {
        std::string category;
        std::string message;
        LogImportanceEnum importance;
        std::string console;
        std::string stored;
    };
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
        const LogLinesSince stored;
        testing::internal::CaptureStdout();
        utils::log_write_line(c.category, c.message, c.importance);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
        EXPECT_EQ(stored.lines(), std::vector<std::string>{c.stored});
    }
}

TEST(Log, TwoArgumentFormAndDataErrorBuildTheirLines)
{
    const LogLinesSince stored;
    testing::internal::CaptureStdout();
    utils::log_write_line("x", LogImportanceEnum::info);
    utils::data_error("a", "b");
    EXPECT_EQ(stored.lines(), (std::vector<std::string>{"[] x", "[DataError] [a] b"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[] x\n\x1b[0m\x1b[31m[DataError] [a] b\n\x1b[0m");
}

TEST(Log, LinesFromManyThreadsAreAllStoredWholeAndInOrderPerThread)
{
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 400;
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
    ASSERT_EQ(lines.Count(), before + threadCount * linesPerThread);
    std::vector<int> next(threadCount, 0);
    for (int32_t i = before; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const int t = line[2] - '0';
        ASSERT_EQ(line, "[t" + std::to_string(t) + "] " + std::to_string(next[t]));
        ++next[t];
    }

    // Each console line comes whole with its colour and reset around it.
    std::istringstream stream(console);
    std::string consoleLine;
    int consoleLines = 0;
    while (std::getline(stream, consoleLine)) {
        if (consoleLine == "\x1b[0m") continue; // the reset after the last line end
        ASSERT_TRUE(consoleLine.starts_with(consoleLines == 0 ? "\x1b[33m[t" : "\x1b[0m\x1b[33m[t")) << consoleLine;
        ++consoleLines;
    }
    EXPECT_EQ(consoleLines, threadCount * linesPerThread);
}

TEST(Log, ListenersReplaceTheConsoleAndTheLineIsStillStored)
{
    run_in_fresh_process([] {
        std::vector<std::string> calls;
        utils::log_add_listener([&](const std::string& category, const std::string& message, LogImportanceEnum importance) {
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
        EXPECT_THROW(utils::log_write_line("bad", LogImportanceEnum::info), std::runtime_error);
        EXPECT_EQ(stored.lines(), std::vector<std::string>{"[] ok"});
    });
}

TEST(Log, ListenersAddedWhileOtherThreadsLogAreCalledWithWholeSets)
{
    run_in_fresh_process([] {
        constexpr int listenerCount = 50;
        std::atomic<int> calls{0};
        utils::log_add_listener([&](const std::string&, const std::string&, LogImportanceEnum) { ++calls; });
        std::atomic<bool> adding{true};
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&] {
                while (adding) utils::log_write_line("spin", LogImportanceEnum::debug);
            });
        }
        for (int i = 1; i < listenerCount; ++i)
            utils::log_add_listener([&](const std::string&, const std::string&, LogImportanceEnum) { ++calls; });
        adding = false;
        for (std::thread& writer : writers) writer.join();

        calls = 0;
        utils::log_write_line("after", LogImportanceEnum::info);
        EXPECT_EQ(calls, listenerCount);
    });
}
