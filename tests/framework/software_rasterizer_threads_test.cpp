/*
 * Checks the thread count chosen for the software rasterizer and how it reaches LP_NUM_THREADS.
 * The environment tests use fresh processes, so the variable does not leak into other tests.
 */
#include "framework/software_rasterizer_threads.h"

#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace fna;

TEST(SoftwareRasterizerThreads, OnePerCoreUpToSix)
{
    // The count stops at 6, and 0 cores still give 1 thread. The first pair is spelled out to give
    // the list its element type.
    for (const auto& [cores, threads] : {std::pair{1, 1}, {2, 2}, {4, 4}, {6, 6}, {7, 6}, {15, 6}, {64, 6}, {0, 1}}) {
        SCOPED_TRACE(std::to_string(cores) + " cores");
        EXPECT_EQ(software_rasterizer_threads(cores), threads);
    }
}

TEST(SoftwareRasterizerThreads, TheChoiceGoesIntoTheEnvironmentUnlessTheUserMadeOne)
{
    run_in_fresh_process([] {
        unsetenv("LP_NUM_THREADS");
        choose_software_rasterizer_threads();
        const char* chosen = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(chosen, nullptr);
        const int32_t threads = std::stoi(chosen);
        EXPECT_GE(threads, 1);
        EXPECT_LE(threads, 6);
    });
    run_in_fresh_process([] {
        // 9 lies outside the 1 to 6 the program would choose, so finding it afterwards shows it
        // was kept.
        setenv("LP_NUM_THREADS", "9", 1);
        choose_software_rasterizer_threads();
        EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "9");
    });
}
