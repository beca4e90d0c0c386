/*
 * Checks the message box functions for their argument checks, their answers and their behaviour
 * when no box can be shown. Most tests use a recorder that stores the boxes and gives scripted
 * answers, so nothing appears on screen. The tests of the native box instead run in a fresh
 * process with the display variables removed, which keeps that change of the environment out of
 * the other tests.
 */
#include "framework/xna_message_box.h"

#include "core/exceptions.h"
#include "support/fresh_process.h"
#include "support/log_capture.h"
#include "support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(MessageBox, EmptyTitleOrMessageIsRejectedBeforeAnyBoxIsShown)
{
    MessageBoxRecorder boxes;
    // The last case has both texts empty and expects "title", which fixes the order of the checks:
    // title before message.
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
    // One valid call at the end leaves exactly one recorded box, which shows that the rejected
    // calls recorded none.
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
        // Only the start of the line is compared, because the text inside the bracket is not fixed
        // by this test.
        EXPECT_TRUE(lines[0].starts_with("[xna] Could not show the message box \"Build Error\": no display here (")) << lines[0];
    });
}

TEST(MessageBox, ButtonBoxesAnswerTheIndexOfTheChosenArgument)
{
    MessageBoxRecorder boxes;
    // Answers are given by label and used up in call order, one for each of the four boxes below.
    boxes.choose({"Load Backup", "Retry", "Exit", "Retry"});
    // The result is the position among the button arguments: "Load Backup" is the second one, so
    // 1, and "Retry" in the next call is the first, so 0.
    EXPECT_EQ(xna::show_runtime_error("Error reading game save", "text", "Retry", "Load Backup", "Exit"), 1);
    EXPECT_EQ(xna::show_runtime_error("Error reading game save", "text", "Retry", "Load Backup", "Exit"), 0);
    EXPECT_FALSE(xna::show_runtime_error_can_retry("Can not write game save.", "text"));
    EXPECT_TRUE(xna::show_runtime_error_can_retry("Can not write game save.", "text"));
    const auto shown = boxes.button_boxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry", "Load Backup", "Exit"}));
    // The retry question lists "Exit" before "Retry", so here a choice of index 1 is what becomes
    // true.
    EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Exit", "Retry"}));
}

TEST(MessageBox, ButtonBoxesRefuseEmptyTextsBeforeShowing)
{
    MessageBoxRecorder boxes;
    // Each case empties one button label, and the error must name that parameter.
    for (const auto& [button0, button1, button2, paramName] :
         {std::tuple<std::string, std::string, std::string, std::string>{"", "b", "c", "button0"},
          {"a", "", "c", "button1"},
          {"a", "b", "", "button2"}}) {
        try {
            xna::show_runtime_error("title", "text", button0, button1, button2);
            ADD_FAILURE() << "no error for " << paramName;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), paramName);
            EXPECT_EQ(e.message(), "null or empty string");
        }
    }
    EXPECT_THROW(xna::show_runtime_error_can_retry("", "text"), ArgumentNullException);
    EXPECT_TRUE(boxes.button_boxes().empty());
}

TEST(MessageBox, AButtonBoxThatCannotBeShownTakesItsWayOut)
{
    run_in_fresh_process([] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        testing::internal::CaptureStdout();
        // With no display nobody can choose, so the answer is index 2, the "Exit" button, and the
        // retry question below answers false. A caller that loops while told to retry therefore
        // stops.
        EXPECT_EQ(xna::show_runtime_error("Error reading game save", "no display", "Retry", "No Backup.", "Exit"), 2);
        EXPECT_FALSE(xna::show_runtime_error_can_retry("Can not write game save.", "no display"));
        testing::internal::GetCapturedStdout();
    });
}
