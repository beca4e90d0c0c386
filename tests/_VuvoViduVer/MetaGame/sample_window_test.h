#pragma once
// The fixture of the sample game's window tests: an Xvfb display of the
// suite's size and the data tool's folder, written afresh for each test.
// Without a display the test is skipped (failed under CI), and so it is
// without the fonts when the suite draws text. play() runs a body as most of
// these tests play: in a fresh process over a fresh save folder, the program
// started on the folder in the window with a virtual pad attached (or two,
// play_two), and shut down after it.

#include "support/temp_folder.h"
#include "support/virtual_pad.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

class SampleWindowTest : public testing::Test {
protected:
    enum class Fonts { notNeeded, needed };

    explicit SampleWindowTest(int32_t width = 640, int32_t height = 360, Fonts fonts = Fonts::notNeeded);
    void SetUp() override;
    void play(const std::function<void(VirtualPad&)>& body);
    // play() with a second pad attached after the first, for two players.
    void play_two(const std::function<void(VirtualPad&, VirtualPad&)>& body);

    XvfbDisplay display;
    TempFolder folder;
    std::string data;

private:
    Fonts _fonts;
};
