// The test programs are linked as the program is, their line tables
// compressed: naming a frame's file and line shows they are read.

#include "framework/stack_symbols.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Written by frames_here so the test can expect the exact line without a fixed number in the text.
int frameLine = 0;

// Kept out of line so that it has a stack frame of its own to be named.
__attribute__((noinline)) utils::StackFrames frames_here()
{
    utils::StackFrames frames;
    // Both statements share one line so that __LINE__ equals the line of the capture call.
    utils::capture_stack_frames(frames, 0); frameLine = __LINE__;
    // Something must follow the call, or it could become a tail jump that removes this frame from
    // the stack.
    asm volatile("" ::: "memory");
    return frames;
}

}  // namespace

TEST(StackSymbols, NamesEachFrameWithItsFunctionAndPlaceInnermostFirst)
{
    const utils::StackFrames frames = frames_here();
    ASSERT_GT(frames.count, 2);
    const std::string text = platform::describe_stack_frames(frames);
    EXPECT_TRUE(text.starts_with("   at (anonymous namespace)::frames_here() in ")) << text;
    EXPECT_NE(text.find("stack_symbols_test.cpp:line " + std::to_string(frameLine) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   at StackSymbols_NamesEachFrameWithItsFunctionAndPlaceInnermostFirst_Test::TestBody() in "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("   at main"), std::string::npos) << text;
}

TEST(StackSymbols, AnAddressOutsideEveryModuleIsNamedByItself)
{
    utils::StackFrames frames;
    // No module is mapped at so low an address, so the description falls back to the bare number.
    frames.addresses[0] = reinterpret_cast<void*>(0x10);
    frames.count = 1;
    EXPECT_EQ(platform::describe_stack_frames(frames), "   at 0x10\n");
}
