#pragma once
// Runs a test body in a child process started afresh from the test binary
// (gtest's "threadsafe" death-test style re-executes it), for state that is
// process-wide and can only grow or be filled once: log listeners, the build
// revision cache. The parent's state stays untouched whatever the order of
// the tests. The test fails when the body fails an expectation or throws; the
// child's failures are echoed to stderr, which the parent's report shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace fresh_process_detail {

class FailureEcho : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed()) return;
        std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(), result.summary());
    }
};

} // namespace fresh_process_detail

template <class Body>
void run_in_fresh_process(Body body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testing::UnitTest::GetInstance()->listeners().Append(new fresh_process_detail::FailureEcho);
            body();
            std::fflush(nullptr);
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
