/*
 * Starts the running binary again through /proc/self/exe, filtered to the current test, and turns
 * the child's exit code and output into an assertion result.
 */
#include "no_online_copy.h"

#include "support/run_program.h"

#include <chrono>
#include <filesystem>
#include <string>

testing::AssertionResult run_current_test_with_no_online()
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    const auto run = test_support::run_program("/proc/self/exe", {filter, "-noonline"}, {},
                                               std::filesystem::temp_directory_path().string(), std::chrono::seconds(60));
    // Exit code 0 is not enough: gtest also returns it when the test was skipped or the filter
    // matched nothing.
    if (run.exitCode == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the copy with -noonline exited with " << run.exitCode << ":\n" << run.output;
}
