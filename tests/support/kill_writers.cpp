/*
 * Checks that rewriting a file leaves a whole version behind when the writer is killed. Each round
 * forks a child that finishes zero or one write, starts the aimed one and reports finished writes
 * through a pipe. The parent waits for the expected reports, sleeps a random time, kills and reaps
 * the child, then reads the file. The version found is the starting point of the next round.
 */
#include "support/kill_writers.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace test_support {

namespace {

constexpr int kills = 300;

uint32_t kill_seed()
{
    if (const char* given = std::getenv("KEX_KILL_SEED")) return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

}  // namespace

void kill_writers(const std::string& path, const std::function<void(int)>& write, const std::string (&contents)[3])
{
    const uint32_t seed = kill_seed();
    std::printf("kill test seed: %u (replay with KEX_KILL_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // Kills fall within the time one write takes here (measured after a
    // first write), from the start of the aimed write.
    write(0);
    const auto start = std::chrono::steady_clock::now();
    write(0);
    // Clamped to 1, so a write timed at under a microsecond still leaves two delays to choose
    // from, 0 and 1.
    const int64_t window =
        std::max<int64_t>(1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());

    int current = 0;  // the version the file holds
    int foundInFlight = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int completed = std::uniform_int_distribution<int>(0, 1)(random);  // writes before the aimed one
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(reports[0]);
            try {
                for (int i = 1; i <= completed + 1; ++i) {
                    // With current = 2 and completed = 1 the child writes version 0, then aims at
                    // version 1; the parent works out the same two as lastDone and inFlight.
                    write((current + i) % 3);
                    const char done = 1;
                    if (::write(reports[1], &done, 1) != 1) _exit(1);
                }
            } catch (...) {
                // _exit skips the exit handlers and buffered output that the child inherited from
                // the parent.
                _exit(1);
            }
            // Keeps the child alive until the kill, so an exit of its own can only mean a failed
            // write or report.
            for (;;) pause();
        }
        // With the parent's write end closed, a child that exits early makes read return 0 instead
        // of blocking for good.
        close(reports[1]);
        for (int i = 0; i < completed; ++i) {
            char done = 0;
            ASSERT_EQ(read(reports[0], &done, 1), 1) << "the writer failed at kill " << kill;
        }
        // The report of the aimed write is never awaited; the delay may end before, during or
        // after that write.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, window)(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        // Reaping first makes sure the child is gone before the file is read.
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << kill;

        const std::string content = read_text_file(path);
        const int lastDone = (current + completed) % 3;
        const int inFlight = (lastDone + 1) % 3;
        // The remaining third version is the one before lastDone, so a file that fell back to it
        // fails here.
        ASSERT_TRUE(content == contents[lastDone] || content == contents[inFlight])
            << "kill " << kill << ": " << content.size() << " bytes, neither the last written version nor the one in flight";
        foundInFlight += content == contents[inFlight];
        current = content == contents[inFlight] ? inFlight : lastDone;
    }
    std::printf("kills after which the write in flight had landed: %d of %d\n", foundInFlight, kills);
    std::fflush(stdout);
}

}  // namespace test_support
