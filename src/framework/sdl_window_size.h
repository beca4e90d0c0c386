#pragma once
// The real size of an SDL window, as its display server holds it.
//
// SDL 2 on X11 takes a full-screen request for granted: right after
// SDL_SetWindowFullscreen it reports the desktop's size (window size,
// drawable size, even a size-changed event), also where nobody grants the
// request (a bare X server without a window manager, a desktop that keeps
// its windows tiled), and the window stays as it was. On X11 these ask the
// server itself; on other video drivers they fall back to SDL's drawable
// size.
//
// Threads: the thread that owns SDL's video subsystem.

#include <chrono>

struct SDL_Window;

namespace fna {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The window's drawable area in pixels.
PixelSize real_drawable_size(SDL_Window* window);

// Whether the window's drawable area reaches `wanted`, asked again until it
// does or `limit` has passed. Without a window manager (on X11) nobody will
// resize the window: the answer comes at once.
bool wait_for_drawable_size(SDL_Window* window, PixelSize wanted, std::chrono::milliseconds limit);

}  // namespace fna
