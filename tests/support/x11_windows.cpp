/*
 * Finds windows by title through Xlib and sends them synthetic events. Each method that takes a
 * title walks the window tree again from the default root, so no window id is kept between calls
 * and a window that appears or is reparented later is still found. The connection opened in the
 * constructor is the state the methods share; if it could not be opened, lookups come back empty
 * or false and key presses do nothing.
 */
#include "support/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace test_support {

namespace {

Display* as_display(void* display)
{
    return static_cast<Display*>(display);
}

std::string title_of(Display* display, Window window)
{
    XTextProperty property;
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

// Searches depth first, testing a window before its children, so of two nested windows with the
// same title the outer one is returned. An empty title matches the first window without a name,
// because title_of gives an empty string for those.
std::optional<Window> find_titled(Display* display, Window parent, const std::string& title)
{
    if (title_of(display, parent) == title) return parent;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) found = find_titled(display, children[i], title);
    // The loop ends through its condition instead of returning, so the list Xlib allocated is
    // freed on a hit as well.
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

X11Windows::X11Windows() : _display(XOpenDisplay(nullptr)) {}

X11Windows::~X11Windows()
{
    if (_display != nullptr) XCloseDisplay(as_display(_display));
}

std::optional<WindowSize> X11Windows::size_of(const std::string& title) const
{
    if (_display == nullptr) return std::nullopt;
    Display* display = as_display(_display);
    XSync(display, False);
    const std::optional<Window> window = find_titled(display, DefaultRootWindow(display), title);
    if (!window) return std::nullopt;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, *window, &attributes) == 0) return std::nullopt;
    return WindowSize{attributes.width, attributes.height};
}

bool X11Windows::wait_for(const std::string& title, std::chrono::seconds limit) const
{
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    // The limit is checked after a lookup, so even a limit of zero looks once. Without a
    // connection size_of stays empty and this polls for the whole limit.
    while (!size_of(title)) {
        if (std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool X11Windows::request_close(const std::string& title) const
{
    if (_display == nullptr) return false;
    Display* display = as_display(_display);
    const std::optional<Window> window = find_titled(display, DefaultRootWindow(display), title);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Format 32 data travels in an array of long, even where long has 64 bits, hence the cast.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The true returned below means the request was sent, not that the window has closed.
    XSendEvent(display, *window, False, NoEventMask, &event);
    XFlush(display);
    return true;
}

bool X11Windows::wait_for_focus(const std::string& title, std::chrono::seconds limit) const
{
    if (_display == nullptr) return false;
    Display* display = as_display(_display);
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    for (;;) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        const std::optional<Window> window = find_titled(display, DefaultRootWindow(display), title);
        // The focus has to be on the titled window itself; focus on one of its children does not
        // count.
        if (window && focus == *window) return true;
        if (std::chrono::steady_clock::now() >= giveUpAt) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void X11Windows::press_key(unsigned long keysym) const
{
    if (_display == nullptr) return;
    Display* display = as_display(_display);
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        event.xkey.window = focus;
        XSendEvent(display, InputFocus, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // XSendEvent only queues the event, so without a flush the key release could stay in the
    // buffer.
    XFlush(display);
}

}  // namespace test_support
