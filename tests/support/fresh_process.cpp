/*
 * Runs a test body with its GoogleTest results captured, prints them to stderr and ends the
 * process with 0 when there were none, otherwise 1.
 */
#include "support/fresh_process.h"

#include "support/temp_folder.h"

#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>

void run_body_and_exit(const std::function<void()>& body)
{
    testing::TestPartResultArray results;
    {
        // The reporter's scope ends before the results are read, which puts the normal reporter
        // back first.
        testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(), result.message());
    }
    exit_removing_held_temp_folders(results.size() == 0 ? 0 : 1);
}
