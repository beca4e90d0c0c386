#pragma once
// SDL's event pump, shared by the window (its own events) and the input
// layer (pads and keys). A pump reads the window system's queue and updates
// every joystick. The input layer pumps at each tick, after the main loop's
// wait for the tick's time, so the pads are read as fresh as they can be;
// the window's poll at the start of the next frame then reads the window
// events that pump queued instead of pumping again (it pumps itself when no
// tick pumped since its last poll). Main thread only.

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
