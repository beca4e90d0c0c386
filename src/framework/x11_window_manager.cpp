/*
 * Reads the EWMH check property from the root window and accepts it when it holds one window id.
 */
#include "framework/x11_window_manager.h"

#include <X11/Xatom.h>

namespace xna {

bool window_manager_running(Display* display)
{
    // True means look up without creating: None says that no client has ever named this atom on
    // the server.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
}

}  // namespace xna
