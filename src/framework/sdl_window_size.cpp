/*
 * Asks the X server for a window's geometry and, on other drivers, SDL. x11_window decides which
 * way applies, and wait_for_drawable_size polls real_drawable_size until the size matches, the
 * time is up or no window manager could change it.
 */
#include "framework/sdl_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace fna {

namespace {

struct X11Window {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window window = 0;
#endif
    bool found = false;
};

X11Window x11_window(SDL_Window* window)
{
    X11Window result;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL requires the caller's version in the structure before it fills it in.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        result.display = info.info.x11.display;
        result.window = info.info.x11.window;
        result.found = true;
    }
#else
    (void)window;
#endif
    return result;
}

// A window manager announces itself on the root window (the EWMH check window).
bool window_manager_running(const X11Window& x11)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // True means the atom is only looked up: if no client has ever created it, no window manager
    // has announced itself on this server.
    const Atom check = XInternAtom(x11.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x11.display, DefaultRootWindow(x11.display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    const bool running = status == Success && type == XA_WINDOW && count == 1;
    // Xlib allocates the property's data, so it is released whatever the verdict.
    if (data != nullptr) XFree(data);
    return running;
#else
    (void)x11;
    return true;
#endif
}

}  // namespace

PixelSize real_drawable_size(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (const X11Window x11 = x11_window(window); x11.found) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        // XGetGeometry returns 0 on failure; SDL's own figure below is then used.
        if (XGetGeometry(x11.display, x11.window, &root, &x, &y, &width, &height, &border, &depth) != 0)
            return {static_cast<int>(width), static_cast<int>(height)};
    }
#endif
    PixelSize size;
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

bool wait_for_drawable_size(SDL_Window* window, PixelSize wanted, std::chrono::milliseconds limit)
{
    const X11Window x11 = x11_window(window);
    // Outside X11 this cannot be told, so the full limit applies.
    const bool someoneMayResize = !x11.found || window_manager_running(x11);
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    while (true) {
#if defined(SDL_VIDEO_DRIVER_X11)
        // Waits until the server has handled the requests sent so far, so a resize still in the
        // output buffer counts in the next reading.
        if (x11.found) XSync(x11.display, False);
#endif
        if (real_drawable_size(window) == wanted) return true;
        // Tested after the size, so even a limit of 0 gets one reading.
        if (!someoneMayResize || std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace fna
