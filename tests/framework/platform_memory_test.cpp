/*
 * Captures standard output around a full collection and matches all of it against two lines: the
 * duration with seven decimals and the memory freed, then the memory remaining.
 */
#include "framework/platform_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(FullGarbageCollection, ReportsDurationFreedAndRemainingMemoryOnTheConsole)
{
    testing::internal::CaptureStdout();
    platform::full_garbage_collection();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_THAT(output, testing::MatchesRegex("Performed Full GC for [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\.[0-9]{7}, "
                                              "freeing [0-9]+Mb\nTotal Managed Memory: [0-9]+Mb\n"));
}
