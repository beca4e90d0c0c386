#pragma once
// A window manager (Debian's openbox) on the current DISPLAY, for window
// tests that need one: it grants full screen, reparents and focuses windows,
// as a desktop does. Started in the constructor, which returns once the
// manager announces itself on the root window (or a generous limit passed);
// ended by its pid when the object goes.
//
// Without openbox on the machine `available()` is false and `skip_reason()`
// says why (tests skip, under CI=true they fail: SKIP_OR_FAIL_WITHOUT).

#include <string>

#include <sys/types.h>

class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool available() const { return _running; }
    const std::string& skip_reason() const { return _reason; }

private:
    pid_t _pid = -1;
    bool _running = false;
    std::string _reason;
};
