#pragma once
// The SDL2 platform: a resizable window of 800 x 480 (the framework's
// default back buffer) with an OpenGL 3.3 core context, drawn by the OpenGL
// backend. Full screen uses the desktop's mode (a borderless window the size
// of its display), when a window manager grants it within a few seconds;
// otherwise the window goes back to 800 x 480 (at most the desktop's size)
// and the log says so. Sizes are
// the window's real ones (sdl_window_size.h), asked again on every resize
// and display event. The window shows at once; it is the program's only
// window.
//
// Creating it initialises SDL's video subsystem; when that, the window or
// the context cannot be had (no display, no GL 3.3) the constructor raises
// Exception with SDL's reason, and everything made so far is undone.
// Destroying the platform destroys the context and the window; a backend it
// created must be gone first.
//
// poll_events pumps SDL's events unless the input layer pumped them since
// the last poll (sdl_event_pump.h). Creating the first platform picks the
// software renderer's thread count, unless the user did
// (software_rasterizer_threads.h), and has the heap keep what the renderer
// frees each frame (heap_top_kept.h).
//
// Threads: the main thread only (SDL video and the GL context).

#include "framework/framework_game_platform.h"

#include <cstdint>

struct SDL_Window;

namespace fna {

class SdlPlatform final : public GamePlatform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    std::string name() const override { return "SDL2 window"; }
    std::unique_ptr<GraphicsBackend> create_graphics_backend() override;
    WindowEvents poll_events() override;
    bool is_active() const override { return _active; }
    std::string title() const override;
    void set_title(const std::string& title) override;
    Rectangle client_bounds() const override;
    void set_allow_resizing(bool allow) override;
    bool apply_display(bool fullScreen, int32_t width, int32_t height, bool vsync) override;
    DisplayMode desktop_display_mode() const override;
    std::vector<DisplayMode> supported_display_modes() const override;
    void set_mouse_visible(bool visible) override;
    void raise_window() override;

private:
    static constexpr int windowedWidth = 800;
    static constexpr int windowedHeight = 480;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _active = true;
    uint64_t _pumpsSeen = 0;  // SDL's pumps at the last poll or at creation (sdl_event_pump)
};

}  // namespace fna
