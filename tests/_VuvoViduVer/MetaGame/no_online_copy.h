#pragma once
// What the program does under "-noonline", which it reads from its own
// command line once: a test whose process was started without the switch
// runs itself again in a copy of the test program started with it.
//
//     if (!main_::get_NoOnline()) {
//         EXPECT_TRUE(run_current_test_with_no_online());
//         return;
//     }
//
// Main thread only.

#include <gtest/gtest.h>

// The running test, alone, in a copy of this program with "-noonline"; fails
// with the copy's output unless the test passed there.
testing::AssertionResult run_current_test_with_no_online();
