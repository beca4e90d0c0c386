#pragma once
// xna: the program's host of the framework. It creates the window, the
// graphics device manager and the game object, runs the framework loop, and
// owns the three callbacks the loop calls: the update (start-up's state
// machine, then the program's update), the draw (from start-up's second
// step on) and the end of the run.
//
// initialize, in order:
//  1. the framework's log lines go to the program's log ("FNA info",
//     "FNA warning", "FNA error", all of importance info);
//  2. a forced driver ("OpenGL", "D3D11", "Vulkan", "GMNX") is put in the SDL
//     hint "FNA3D_FORCE_DRIVER";
//  3. a desktop (display 0) of fewer than 24 bits per pixel ends the process
//     with the box "Fatal Error!" before any window exists;
//  4. the game object is made: a window with OpenGL when a display can be
//     had, else (unless OpenGL was forced) the headless platform; `headless`
//     asks for the latter at once. A driver other than OpenGL cannot start
//     here: then onForcedDriverFailed runs (the program resets and saves its
//     setting), every SDL hint is cleared and the game is made again; a
//     second failure is the caller's;
//  5. "SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS" follows canLoseFocus;
//  6. the device manager, a resizable window, a variable time step, the
//     wanted full screen and vsync (full screen is applied by the first
//     update), one framework frame (the callbacks still unset), the window's
//     size-changed handler, the callbacks, and the device's capabilities.
//
// After each update in which the update callback ran, a difference between
// the device manager's full screen or vsync and the wanted ones is applied:
// full screen at the desktop's current mode (its last supported mode when
// FNA_GRAPHICS_ENABLE_HIGHDPI is "1"), windowed at 800 x 480. Only the state
// at the end of the update counts. Each draw first selects the window: its
// viewport is the back buffer's bounds.
//
// Threads: the main thread only.

#include "framework/framework_game.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace xna {

using UpdateDelegate = std::function<void()>;
using DrawDelegate = std::function<void(float elapsedSeconds)>;
using ShutdownDelegate = std::function<void()>;

extern UpdateDelegate updateDelegate;
extern DrawDelegate drawDelegate;
extern ShutdownDelegate shutdownDelegate;
extern bool shouldBeFullScreen;
extern bool shouldVSync;

// Set by the program before initialize.
extern bool canLoseFocus;
extern bool headless;
extern std::function<void()> onForcedDriverFailed;
// Handlers run after the window's size changed (the GUI flushes its
// rendered text there).
extern std::function<void()> onWindowSizeChanged;
// Called after each frame drawn, with the count of frames drawn so far.
extern std::function<void(int64_t framesDrawn)> onFrameDrawn;

// forcedDriver: the API's name, empty for the default driver.
void initialize(UpdateDelegate update, DrawDelegate draw, ShutdownDelegate shutdown, bool fullScreen, bool vSync,
                std::string_view forcedDriver);

// The game object; null before initialize and after destroy.
fna::Game* game();
// Runs the framework loop until it is asked to stop.
void run();
// Disposes of the game object (the window goes, the device stays).
void destroy();
void exit();

void set_full_screen(bool value);
void set_v_sync(bool value);
bool get_MainWindowIsActive();
std::string get_MainWindowTitle();
// Does nothing before the game object exists.
void set_MainWindowTitle(const std::string& title);
void window_client_size_changed();

// Frames drawn since initialize (the draw callback ran).
int64_t frames_drawn();

}  // namespace xna
