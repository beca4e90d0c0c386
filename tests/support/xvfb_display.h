#pragma once
// XvfbDisplay: a private X server (Xvfb, drawing with Mesa's llvmpipe) for
// tests that open real windows. It starts Xvfb on a display number the
// server picks itself (-displayfd), points DISPLAY at it while the object
// lives, and ends that one server by its pid when the object goes.
//
// Without Xvfb on the machine, or when it does not come up within a few
// seconds, `available()` is false and `skip_reason()` says why: tests skip,
// except under CI=true, where a missing server is a failure (use
// SKIP_OR_FAIL_WITHOUT).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/types.h>

class XvfbDisplay {
public:
    // A screen of width x height pixels at the given colour depth.
    explicit XvfbDisplay(int width = 1280, int height = 800, int depth = 24);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return _pid > 0 || _inherited; }
    const std::string& skip_reason() const { return _reason; }
    const std::string& name() const { return _name; }  // ":N"

private:
    pid_t _pid = -1;
    bool _inherited = false;
    std::string _name;
    std::string _reason;
    std::optional<std::string> _previousDisplay;
};

bool running_under_ci();

// In a test body: skip (fail under CI=true) when the display did not start.
#define SKIP_OR_FAIL_WITHOUT(display)                                             \
    do {                                                                          \
        if (!(display).available()) {                                             \
            if (running_under_ci()) FAIL() << (display).skip_reason();            \
            GTEST_SKIP() << (display).skip_reason();                              \
        }                                                                         \
    } while (false)
