#pragma once
// Whether a window manager runs on an X display: one announces itself by the
// EWMH check window on the root. A bare X server (Xvfb alone) has none, so
// nobody gives windows the keyboard focus or grants full screen there.
//
// Threads: any, on a display connection of the caller's.

#include <X11/Xlib.h>

namespace xna {

bool window_manager_running(Display* display);

}  // namespace xna
