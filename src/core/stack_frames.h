#pragma once
// The calls a thread is in at one moment, as the return addresses of its
// frames, innermost first; at most `capacity` of them (the outermost are
// left out of a deeper stack). Taking them walks the stack through the
// unwind tables the compiler emits for exceptions: no allocation, no lock
// of our own, so an error can take them when it is made and a fatal-signal
// handler once its thread stops. Naming them is framework/stack_symbols.h.
//
// Threads: any; the frames are those of the calling thread.

namespace utils {

struct StackFrames {
    static constexpr int capacity = 48;
    // An address inside each frame's running instruction: the call that is
    // still running, or the instruction a signal stopped (not the return
    // address, which may lie past the function's end or on the next line).
    void* addresses[capacity];
    int count = 0;
};

// The calling thread's frames, leaving out this function's own and the
// `skip` innermost frames above it.
void capture_stack_frames(StackFrames& into, int skip) noexcept;

}  // namespace utils
