#pragma once
// SDL's event pump, shared by the window (its own events) and the input
// layer (pads and keys). A pump reads the window system's queue and updates
// every joystick, which costs more than the rest of the input layer's tick:
// the window pumps at the start of each frame, and the input layer then
// reads what that pump queued instead of pumping again (it pumps itself for
// a second tick in one frame, and in a headless run, where nobody else does).
// Main thread only.

#include <cstdint>

namespace sdl_event_pump {

// Pumps SDL's events (SDL_PumpEvents) and counts the pump.
void pump();
// The pumps so far.
uint64_t pumps();
// Pumps unless some pump came since the count a reader last saw, then gives
// the count to keep for next time.
uint64_t pump_unless_pumped_since(uint64_t seen);

}  // namespace sdl_event_pump
