/*
 * Gives a native box the keyboard focus on X11 by polling from a separate thread. The caller
 * returns at once; the thread opens its own display connection, looks for the title among the
 * root's children and sets the focus on the first viewable match. In builds without X11 the call
 * does nothing.
 */
#include "framework/message_box_focus.h"

#include "core/utils_threads.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "framework/x11_window_manager.h"
#endif

namespace xna {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib's default handler ends the process on a protocol error; this one lets it carry on when a
// window vanishes between two requests.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

// A viewable top-level window titled `title`.
Window viewable_titled(Display* display, const std::string& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Lists only the root's direct children. That is enough because without a window manager
    // nothing wraps a top-level window in a frame.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XTextProperty name;
        if (XGetWMName(display, children[i], &name) == 0 || name.value == nullptr) continue;
        const bool same = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
        XFree(name.value);
        XWindowAttributes attributes;
        if (same && XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

void focus_when_shown(const std::string& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    // The handler is process-wide, not tied to this connection.
    XSetErrorHandler(ignore_x_error);
    if (!window_manager_running(display)) {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUpAt) {
            if (const Window box = viewable_titled(display, title)) {
                XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
                // Sends the focus request and waits until the server has handled it, so an error
                // arrives while the handler and connection are in place.
                XSync(display, False);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    XCloseDisplay(display);
}

}  // namespace
#endif

void focus_box_when_shown(const std::string& title)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // Only before the game's window is made: once SDL's video runs, its box
    // shares that connection's state, and a second connection asking about
    // it from another thread has held the box from showing at all.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
    // The title is captured by value, since the thread can outlive the caller's string.
    utils::start_thread([title] { focus_when_shown(title); }, std::string("Box focus"));
#else
    (void)title;
#endif
}

}  // namespace xna
