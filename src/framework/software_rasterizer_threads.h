#pragma once
// How many rasteriser threads Mesa's software renderer (llvmpipe) runs for
// the program's window. llvmpipe starts one per core by default and wakes
// every one of them, from the drawing thread, for each batch of drawing it
// hands over (each change of render target, each present): on a machine of
// many cores that wake-up is the largest single cost of the drawing
// thread's frame, and the extra threads add CPU without a shorter frame
// (a frame of the sample's stage has about a hundred 64-pixel tiles to
// share). Measured on the stage-1 frame (15 cores, a load of 14 to 18):
// 15 threads took 0.22 to 0.27 of the tick on the drawing thread and 50 to
// 58 ms of CPU a frame; 8 threads 0.20 to 0.22 and 50 to 54 ms; 4 threads
// 0.16 to 0.20 and 45 to 48 ms with frames as short as 8's; 2 threads 0.19
// to 0.21 and 43 to 44 ms, but frames of 24 to 44 ms. So: at most 4.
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
