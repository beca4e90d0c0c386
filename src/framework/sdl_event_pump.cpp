/*
 * Counts each pump made through pump(), so that readers can compare counts and skip a redundant
 * one.
 */
#include "framework/sdl_event_pump.h"

#include <SDL.h>

namespace sdl_event_pump {

namespace {

uint64_t pumpCount = 0;

}  // namespace

void pump()
{
    SDL_PumpEvents();
    ++pumpCount;
}

uint64_t pumps()
{
    return pumpCount;
}

uint64_t pump_unless_pumped_since(uint64_t seen)
{
    if (pumpCount == seen) pump();
    return pumpCount;
}

}  // namespace sdl_event_pump
