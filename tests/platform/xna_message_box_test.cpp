/*
 * Checks that a message box with an empty title or text is refused with an error, and that the
 * native box gives up with a log line when no display exists. A recorder takes the boxes in the
 * first test; the second goes through the native path in a process of its own, because it changes
 * the environment.
 */
#include "platform/xna_message_box.h"

#include "core/exceptions.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MessageBox, EmptyTitleOrMessageIsRejectedBeforeAnyBoxIsShown)
{
    MessageBoxRecorder boxes;
    for (const auto& [title, message, paramName] : {std::tuple<std::string, std::string, std::string>{"", "text", "title"},
                                                    {"title", "", "message"},
                                                    {"", "", "title"}}) {
        try {
            xna::show_message_box_ok(title, message);
            ADD_FAILURE() << "no error for " << paramName;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), paramName);
            EXPECT_EQ(e.message(), "null or empty string");
        }
    }
    // One valid call after the three refused ones: a single recorded box shows that the refused
    // calls got no further than the check.
    xna::show_message_box_ok("Build Error", "text");
    EXPECT_EQ(boxes.boxes(), (std::vector<MessageBoxRecorder::Box>{{"Build Error", "text"}}));
}

TEST(MessageBox, NativeBoxWithoutADisplayLogsItsTextAndReturns)
{
    run_in_fresh_process([] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const LogLinesSince stored;
        testing::internal::CaptureStdout();
        xna::show_message_box_ok("Build Error", "no display here");
        testing::internal::GetCapturedStdout();
        const std::vector<std::string> lines = stored.lines();
        ASSERT_EQ(lines.size(), 1u);
        // Compares the beginning alone, since the text in the brackets comes from the system.
        EXPECT_TRUE(lines[0].starts_with("[xna] Could not show the message box \"Build Error\": no display here (")) << lines[0];
    });
}
