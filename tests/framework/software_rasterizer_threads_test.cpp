#include "framework/software_rasterizer_threads.h"

#include "support/fresh_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace fna;

TEST(SoftwareRasterizerThreads, OnePerCoreUpToFour)
{
    for (const auto& [cores, threads] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {15, 4}, {64, 4}, {0, 1}}) {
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
        EXPECT_LE(threads, 4);
    });
    run_in_fresh_process([] {
        setenv("LP_NUM_THREADS", "9", 1);
        choose_software_rasterizer_threads();
        EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "9");
    });
}
