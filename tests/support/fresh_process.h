#pragma once
// Runs a test body in a child process started afresh from the test binary
// (gtest's "threadsafe" death-test style re-executes it), for state that is
// process-wide and can only grow or be filled once: log listeners, the build
// revision cache. The parent's state stays untouched whatever the order of
// the tests. The test fails when the body fails an expectation or throws; the
// child's failures are written to stderr, which the parent's report shows.

#include <gtest/gtest.h>

#include <functional>

// In the child: runs the body, reports its failures and ends the process.
[[noreturn]] void run_body_and_exit(const std::function<void()>& body);

inline void run_in_fresh_process(const std::function<void()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_body_and_exit(body), testing::ExitedWithCode(0), "");
}
