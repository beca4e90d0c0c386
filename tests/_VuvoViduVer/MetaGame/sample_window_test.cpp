/*
 * Readies the display and the sample folder before a test, then hands the test body a running
 * program with one or two virtual pads. SetUp() fills `data`, which play() starts the program
 * from, and play_two() nests its body in play(), so both pads live in the same fresh process.
 */
#include "sample_window_test.h"

#include "_VuvoViduVer/MetaGame/program/program_startup.h"
#include "framework/xna_host.h"

#include "program_window.h"
#include "sample_folder.h"
#include "support/fresh_process.h"
#include "support/test_save_folder.h"

#include <filesystem>

SampleWindowTest::SampleWindowTest(int32_t width, int32_t height, Fonts fonts) : display(width, height, 24), _fonts(fonts) {}

void SampleWindowTest::SetUp()
{
    SKIP_OR_FAIL_WITHOUT(display);
    data = write_sample_folder(folder);
    // write_sample_folder() reports a failed tool with EXPECT, which lets the code run on, so the
    // stop has to happen here.
    ASSERT_FALSE(HasFailure());
    if (_fonts == Fonts::needed && !std::filesystem::exists(data + "/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
}

void SampleWindowTest::play(const std::function<void(VirtualPad&)>& body)
{
    run_in_fresh_process([&] {
        TestSaveFolder saves;
        ASSERT_TRUE(program_window::start_sample_window(data));
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << pad.error();
        body(pad);
        program::shutdown();
        xna::destroy();
    });
}

void SampleWindowTest::play_two(const std::function<void(VirtualPad&, VirtualPad&)>& body)
{
    play([&](VirtualPad& first) {
        VirtualPad second;
        ASSERT_TRUE(second.attached()) << second.error();
        body(first, second);
    });
}
