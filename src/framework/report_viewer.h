#pragma once
// platform::open_in_desktop_viewer: shows a text file (a crash report) to
// the user with the desktop's own viewer, "xdg-open", when the process runs in
// a desktop session (DISPLAY or WAYLAND_DISPLAY set). The path is passed as
// one argument (no shell reads it). The call waits at most viewerWaitLimit for
// the opener to return, then gives up waiting; it never fails. Returns
// whether a viewer shows the file: false outside a desktop session, when
// "xdg-open" cannot be started (a minimal desktop has none) or when it ends
// with a failure; an opener still running at the limit counts as shown.
//
// Threads: any.

#include <chrono>
#include <string>

namespace platform {

inline constexpr std::chrono::milliseconds viewerWaitLimit{3000};

bool open_in_desktop_viewer(const std::string& path);

}  // namespace platform
