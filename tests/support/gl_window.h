#pragma once
// open_gl_window: the process device's window opened through SDL (under the
// test's Xvfb) at width x height without vertical sync, drawing to its back
// buffer with the whole window as the scissor, since earlier tests of the
// process may have left a render target selected or a smaller scissor.

#include "framework/framework_game.h"

#include <cstdint>
#include <memory>

std::unique_ptr<fna::Game> open_gl_window(int32_t width, int32_t height);
