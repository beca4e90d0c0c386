#pragma once
// How many rasteriser threads Mesa's software renderer (llvmpipe) runs for
// the program's window. llvmpipe starts one per core by default and wakes
// every one of them, from the drawing thread, for each batch of drawing it
// hands over (each change of render target, each present): on a machine of
// 15 cores those wake-ups took an eighth of the drawing
// thread's frame, and the extra threads add CPU without a shorter frame
// (a frame of the sample's stage has about a hundred 64-pixel tiles to
// share). Measured on the stage-1 frame (15 cores, a load of 11 to 13;
// the drawing thread's CPU over the tick, all threads' CPU a frame, the
// frame's wall time): 15 threads 0.14 to 0.16, 49 to 50 ms, 9 to 14 ms;
// 8 threads 0.12 to 0.15, 43 to 46 ms, 9 to 16 ms; 6 threads 0.12 to 0.13,
// 42 ms, 10 to 14 ms; 4 threads 0.13 to 0.14, 41 ms, 15 to 16 ms; 3
// threads 0.13 to 0.14, 42 ms, 17 ms (and under a load of 16 to 22, 2
// threads took 24 to 44 ms a frame). Six save what four save and keep the
// frame well inside the tick: so at most 6.
//
// The choice is set in the environment (LP_NUM_THREADS) before the GL
// context is made, where llvmpipe reads it; a value the user set is kept.
// Other drivers do not read it. Threads: call before any thread reads the
// environment concurrently (the platform's creation, on the main thread).

#include <cstdint>

namespace fna {

// The thread count for a machine of `cores` usable cores (1 at least).
int32_t software_rasterizer_threads(int32_t cores);

// Sets LP_NUM_THREADS to the count for the cores this process may run on,
// unless it is set already.
void choose_software_rasterizer_threads();

}  // namespace fna
