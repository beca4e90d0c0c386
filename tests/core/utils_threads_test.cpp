/*
 * Exercises the thread helpers in utils: names, the main-thread mark, number formatting, liveness,
 * crash reporting, process exit and the list of resident threads. Most tests start a thread whose
 * lambda writes to locals captured by reference, join it, and read those locals afterwards, so the
 * join is what makes the plain variables safe to read. Tests that end a process use death tests,
 * which judge the child by its exit code and its stderr text. Tests that raise the termination
 * flag do so in a fresh process, because flag and resident list are shared by the whole process.
 */
#include "core/utils_threads.h"

#include "core/exceptions.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>

namespace {

std::string system_name_of_this_thread()
{
    // The zero fill leaves an empty string if the name cannot be read, since the result of the
    // call is not checked.
    char name[64] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Runs body on a started thread and waits for it.
void run_on_started_thread(std::function<void()> body, std::optional<std::string> name = std::nullopt)
{
    utils::start_thread(std::move(body), std::move(name)).Join();
}

}  // namespace

TEST(Threads, KeepFullNameAndGiveTheSystemAShortenedOne)
{
    // Linux keeps at most 15 bytes of a thread name plus the terminator, so "texture decompression
    // thread 0" is cut after "texture decompr". The cut must not split a UTF-8 character: eight
    // two-byte characters take 16 bytes, and seven of them (14 bytes) remain rather than seven and
    // a half.
    const struct {
        std::optional<std::string> name;
        std::string systemName;  // empty: not checked
    } cases[] = {
        {"texture decompression thread 0", "texture decompr"},
        {"main assets loading", "main assets loa"},
        {"short", "short"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string seen;
        const Thread thread = utils::start_thread([&] { seen = system_name_of_this_thread(); }, c.name);
        thread.Join();
        // The Thread object keeps the name as it was given, including the absence of one; the
        // shortening affects just the name held by the system.
        EXPECT_EQ(thread.Name(), c.name);
        if (!c.systemName.empty()) {
            EXPECT_EQ(seen, c.systemName);
        }
        EXPECT_FALSE(thread.IsAlive());
    }
}

TEST(Threads, MainThreadIsMarkedAndNamedOnlyWhereSet)
{
    // Both flags start at the opposite of the expected value, so a body that never ran fails the
    // test.
    bool mainSeen = false;
    bool workerSeen = true;
    std::string mainName;
    // A plain std::thread plays the main thread here, which keeps the mark and the name "main" off
    // the thread that runs the other tests. The worker is started from inside it to show that the
    // mark is not inherited.
    std::thread([&] {
        utils::set_as_main_thread();
        mainSeen = utils::is_main_thread();
        mainName = system_name_of_this_thread();
        run_on_started_thread([&] { workerSeen = utils::is_main_thread(); });
    }).join();
    EXPECT_TRUE(mainSeen);
    EXPECT_EQ(mainName, "main");
    EXPECT_FALSE(workerSeen);
}

TEST(Threads, StartedThreadWritesDecimalPointWhateverTheGlobalLocale)
{
    // Spellings of locale names differ between systems and setlocale returns null for one that is
    // not installed, so the first that works is taken.
    const char* const commaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales)
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char text[32] = {};
    // The process-wide locale now has a decimal comma, so a thread that followed it would write
    // "2,5".
    run_on_started_thread([&] { std::snprintf(text, sizeof text, "%.1f", 2.5); });
    // Put back before the check so that later tests in this process do not format with a comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(text, "2.5");
}

TEST(Threads, IsAliveUntilTheBodyReturns)
{
    // Holds the body in its loop, so the first IsAlive check cannot race with the thread ending by
    // itself.
    std::atomic<bool> release{false};
    const Thread thread = utils::start_thread([&] {
        while (!release) std::this_thread::yield();
    });
    EXPECT_TRUE(thread.IsAlive());
    release = true;
    thread.Join();
    EXPECT_FALSE(thread.IsAlive());
    // A default-constructed Thread refers to no thread, and asking whether it is alive throws
    // instead of returning false.
    EXPECT_THROW(Thread().IsAlive(), NullReferenceException);
}

using ThreadsDeathTest = testing::Test;

TEST_F(ThreadsDeathTest, EscapingErrorGoesToTheCrashHookOnceAndEndsTheProcessWithFailure)
{
    // This style runs the test binary anew for the child instead of continuing from a bare fork,
    // which matters because the statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is anchored at both ends, so the hook's line must be the whole output. A second
    // report, "after the error" or "joined" would break the match; the last also shows that the
    // process ends before Join can return to the caller.
    EXPECT_EXIT(
        {
            utils::showErrorReportDelegate = [](const std::exception& e) {
                // The hook prints the name of the thread it runs on, which proves that it is
                // called on the failing thread. "failing worker" has 14 bytes and so escapes the
                // shortening.
                std::fprintf(stderr, "crash report on %s: %s\n", system_name_of_this_thread().c_str(), e.what());
            };
            utils::start_thread([] {
                throw InvalidOperationException("boom");
                std::fprintf(stderr, "after the error\n");
            }, "failing worker").Join();
            std::fprintf(stderr, "joined\n");
            std::exit(0);
        },
        testing::ExitedWithCode(utils::thread_crash_exit_code), "^crash report on failing worker: boom\n$");
    // With a crash code of 0 the expected exit could not be told from the std::exit(0) after the
    // join.
    static_assert(utils::thread_crash_exit_code != 0);
}

TEST_F(ThreadsDeathTest, ErrorOfAnyKindAndAMissingHookStillEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            utils::showErrorReportDelegate = [](const std::exception& e) { std::fprintf(stderr, "[%s]\n", e.what()); };
            utils::start_thread([] { throw 42; }).Join();
            std::exit(0);
        },
        testing::ExitedWithCode(utils::thread_crash_exit_code), "^\\[An error that is not an exception object");
    EXPECT_EXIT(
        {
            utils::showErrorReportDelegate = nullptr;
            utils::start_thread([] { throw Exception("lost hook"); }).Join();
            std::exit(0);
        },
        testing::ExitedWithCode(utils::thread_crash_exit_code), "lost hook");
}

TEST_F(ThreadsDeathTest, ANormalExitWaitsForRunningThreadsButNotForTheCaller)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            utils::start_thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::fprintf(stderr, "worker finished\n");
            });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^worker finished\n$");
    // Here the exiting thread is itself a started one. Waiting for it would never end, so exit has
    // to leave its own caller out of the wait.
    EXPECT_EXIT(utils::start_thread([] { std::exit(3); }).Join(), testing::ExitedWithCode(3), "");
}

TEST(ResidentThreads, ListedInStartOrderUntilRemoved)
{
    const Thread first = utils::start_resident_thread([] {}, "first");
    const Thread second = utils::start_resident_thread([] {}, "second");
    first.Join();
    second.Join();
    // Counts matches instead of returning a bool, so a thread listed twice would show as 2.
    const auto listed = [](const Thread& t) {
        int count = 0;
        for (const Thread& each : utils::get_resident_threads_snapshot()) count += each.same_instance(t);
        return count;
    };
    const std::vector<Thread> snapshot = utils::get_resident_threads_snapshot();
    // Other tests in the process may have left resident threads behind, so just the last two
    // entries are examined. The assertion also guards the index size() - 2 below.
    ASSERT_GE(snapshot.size(), 2u);
    EXPECT_TRUE(snapshot[snapshot.size() - 2].same_instance(first));
    EXPECT_TRUE(snapshot.back().same_instance(second));

    const size_t before = snapshot.size();
    // Removing a null Thread, or one that was never resident, must leave the list as it is and not
    // throw.
    utils::remove_resident_thread(Thread());
    utils::remove_resident_thread(utils::start_thread([] {}));
    EXPECT_EQ(utils::get_resident_threads_snapshot().size(), before);

    utils::remove_resident_thread(first);
    EXPECT_EQ(listed(first), 0);
    EXPECT_EQ(listed(second), 1);
    utils::remove_resident_thread(second);
    EXPECT_EQ(utils::get_resident_threads_snapshot().size(), before - 2);
}

// The termination flag can never be lowered and the resident list is
// process-wide: each shutdown test runs in a fresh process.
TEST(ResidentThreads, TerminationFlagCanBeRaisedButNeverLowered)
{
    run_in_fresh_process([] {
        EXPECT_FALSE(utils::ResidentThreadsShouldTerminate());
        // Passing false throws even while the flag is still down, so the setter accepts nothing
        // but true.
        EXPECT_THROW(utils::set_ResidentThreadsShouldTerminate(false), InvalidOperationException);
        utils::set_ResidentThreadsShouldTerminate(true);
        EXPECT_THROW(utils::set_ResidentThreadsShouldTerminate(false), InvalidOperationException);
        EXPECT_TRUE(utils::ResidentThreadsShouldTerminate());
    });
}

TEST(ResidentThreads, ShutdownWithNoThreadRunningReturnsWithoutCallingOnWait)
{
    run_in_fresh_process([] {
        const Thread finished = utils::start_resident_thread([] {}, "finished");
        finished.Join();
        int waits = 0;
        // The thread has ended before the shutdown, so there is nothing to wait for and the
        // callback stays unused, yet the flag is raised all the same.
        utils::shutdown_resident_threads([&] { ++waits; });
        EXPECT_EQ(waits, 0);
        EXPECT_TRUE(utils::ResidentThreadsShouldTerminate());
        // Finished threads stay listed until their owner removes them.
        ASSERT_EQ(utils::get_resident_threads_snapshot().size(), 1u);
    });
}

TEST(ResidentThreads, ShutdownStopsPollingThreadsCooperatively)
{
    run_in_fresh_process([] {
        std::atomic<int> rounds{0};
        const Thread poller = utils::start_resident_thread(
            [&] {
                // The flag is the loop's one way out, so the shutdown must raise it before it
                // starts waiting.
                while (!utils::ResidentThreadsShouldTerminate()) {
                    ++rounds;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            },
            "poller");
        // A null callback is allowed. There is no Join before the next check, so the shutdown may
        // return only once the poller has ended.
        utils::shutdown_resident_threads(nullptr);
        EXPECT_FALSE(poller.IsAlive());
    });
}

TEST(ResidentThreads, ShutdownCallsOnWaitBetweenPassesUntilTheLastThreadEnds)
{
    run_in_fresh_process([] {
        // The thread waits for work that only onWait provides, as the loading
        // thread waits for the main thread's texture uploads.
        std::atomic<bool> served{false};
        // This body never looks at the termination flag, so raising it alone would leave the
        // shutdown waiting forever.
        const Thread waiter = utils::start_resident_thread([&] {
            while (!served) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        int waits = 0;
        utils::shutdown_resident_threads([&] {
            ++waits;
            served = true;
            // Joining inside the callback makes the count exact: the first pass finds the thread
            // alive and calls back, the next finds it ended. Without the join it might still be
            // alive on the second pass and waits could exceed 1.
            waiter.Join();
        });
        EXPECT_EQ(waits, 1);
        EXPECT_FALSE(waiter.IsAlive());
    });
}
