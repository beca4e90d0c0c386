#pragma once
// What the test's X server shows, asked of the server itself (never of SDL,
// whose view of its windows is under test): windows found by their title
// anywhere in the window tree (a window manager reparents them into its
// frames), their size, and a close request as a window manager's close
// button sends it (WM_DELETE_WINDOW). Connects to DISPLAY.
//
// Waits are bounded polls: they end as soon as what is looked for shows, and
// give up only after a limit meant never to be reached.

#include <chrono>
#include <optional>
#include <string>

namespace test_support {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class X11Windows {
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool connected() const { return _display != nullptr; }
    // The size of the first window titled `title`, when there is one.
    std::optional<WindowSize> size_of(const std::string& title) const;
    // Waits until a window titled `title` shows; false when none did within `limit`.
    bool wait_for(const std::string& title, std::chrono::seconds limit) const;
    // Asks the window titled `title` to close; false when there is none.
    bool request_close(const std::string& title) const;
    // Waits until the window titled `title` has the keyboard focus; false
    // when it did not within `limit`.
    bool wait_for_focus(const std::string& title, std::chrono::seconds limit) const;
    // Presses and lets go the key of `keysym` (an X keysym, XK_Return) where
    // the keyboard's input goes: the focus window (or, focus following the
    // pointer, the window under it).
    void press_key(unsigned long keysym) const;

private:
    void* _display = nullptr;  // Display*
};

}  // namespace test_support
