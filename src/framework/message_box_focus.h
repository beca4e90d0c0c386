#pragma once
// The keyboard focus for a native box shown without a window manager. On a
// bare X server nobody gives SDL's box the focus, so the keys go to the
// window under the pointer (SDL puts the box a third of the way down the
// screen, usually away from it) and the box cannot be answered from the
// keyboard. focus_box_when_shown starts a short-lived thread that asks the
// X server for a window titled `title` and gives it the focus once it is
// viewable; it gives up after 10 s. Where a window manager runs, focus is
// its business and nothing is done; without X11 (or DISPLAY) nothing either;
// nor once the game's window is made (SDL's video running), as a second X
// connection asking from another thread then held SDL's box from showing.
//
// For the start-up's fatal box only: the process ends once that box closes,
// so the thread's connection ignores X errors (a box closed at the very
// moment it is focused) for the rest of the process.
//
// Threads: any.

#include <string>

namespace xna {

void focus_box_when_shown(const std::string& title);

}  // namespace xna
