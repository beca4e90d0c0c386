#pragma once
// What the full-screen effect curves ask of the program above the view.

#include <functional>

namespace full_screen_effect {

// Whether the pause stack holds a screen; the program installs it (never
// paused until then). While paused only ocean waves keep shaking.
extern std::function<bool()> isPausedHandler;

}  // namespace full_screen_effect
