/*
 * Checks that profiler entries are filed by thread name and then by task name, and that a worker's
 * clock starts no earlier than the main thread's last reading; it runs in a fresh process because
 * the profiler's state is shared by the whole process.
 */
#include "platform/profiler.h"

#include "core/utils_threads.h"
#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>

TEST(Profiler, EntriesOfEveryThreadShareTheMainThreadsTimeLine)
{
    run_in_fresh_process([] {
        utils::set_as_main_thread();
        profiler::action("load", "first");
        const int64_t mainTime = profiler::get_time();
        EXPECT_EQ(profiler::mainThreadLastTime.load(), mainTime);
        int64_t workerTime = 0;
        std::thread worker([&] {
            // The thread's system name is the key its entries are looked up by below.
            pthread_setname_np(pthread_self(), "loading");
            workerTime = profiler::get_time();
            profiler::begin("load", "bigfile");
            profiler::end("load", "bigfile");
        });
        worker.join();
        EXPECT_GE(workerTime, mainTime);  // starts from the main thread's reading

        // Once this is off the next action leaves no entry, so main's "load" list stays at one.
        profiler::enabled = false;
        profiler::action("load", "not kept");
        const auto session = profiler::session_copy();
        const auto& threads = session->entryListByTaskNameByThreadName;
        ASSERT_EQ(threads.Count(), 2);
        const List<profiler::Entry_s> mainEntries = threads[String("main")][String("load")];
        ASSERT_EQ(mainEntries.Count(), 1);
        EXPECT_EQ(mainEntries[0].info, "first");
        EXPECT_EQ(mainEntries[0].type, profiler::EntryTypeEnum::action);
        const List<profiler::Entry_s> workerEntries = threads[String("loading")][String("load")];
        ASSERT_EQ(workerEntries.Count(), 2);
        EXPECT_EQ(workerEntries[1].type, profiler::EntryTypeEnum::end);
        EXPECT_GE(workerEntries[0].time, workerTime);
    });
}
