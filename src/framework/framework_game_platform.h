#pragma once
// What the framework's game needs of the machine: a window (or none), its
// events, its display modes and a graphics backend to draw with. Two
// platforms exist: an SDL2 window with an OpenGL 3.3 core context
// (framework_sdl_platform.h) and the headless one (no window, the recording
// backend; framework_headless_platform.h).
//
// Sizes are pixels of the drawable area. Threads: the main thread (SDL's
// video calls must come from the thread that initialised it).

#include "core/framework_math.h"
#include "framework/framework_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace fna {

struct DisplayMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 32;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// What happened to the window since the last poll.
struct WindowEvents {
    bool quitRequested = false;
    bool sizeChanged = false;
};

class GamePlatform {
public:
    virtual ~GamePlatform() = default;

    // "SDL2 window" or "headless".
    virtual std::string name() const = 0;
    // The backend that draws into this platform's window; called once.
    virtual std::unique_ptr<GraphicsBackend> create_graphics_backend() = 0;

    virtual WindowEvents poll_events() = 0;
    // Whether the window has the input focus (always true headless).
    virtual bool is_active() const = 0;
    virtual std::string title() const = 0;
    virtual void set_title(const std::string& title) = 0;
    // The drawable area: its position on the desktop and its size.
    virtual Rectangle client_bounds() const = 0;
    virtual void set_allow_resizing(bool allow) = 0;
    // Applies a display mode: full screen at the desktop's size, or a window
    // of width x height; and the swap interval. Returns whether the window is
    // full screen now: a window manager may refuse it, and the window then
    // stays a window.
    virtual bool apply_display(bool fullScreen, int32_t width, int32_t height, bool vsync) = 0;
    virtual DisplayMode desktop_display_mode() const = 0;
    // Largest last, as the display lists them.
    virtual std::vector<DisplayMode> supported_display_modes() const = 0;
    virtual void set_mouse_visible(bool visible) = 0;
    // Brings the window to the front.
    virtual void raise_window() = 0;
};

}  // namespace fna
