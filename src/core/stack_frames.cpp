#include "core/stack_frames.h"

#include <unwind.h>

namespace utils {

namespace {

struct Walk {
    StackFrames* into;
    int toSkip;
};

_Unwind_Reason_Code take_frame(struct _Unwind_Context* context, void* state)
{
    Walk& walk = *static_cast<Walk*>(state);
    if (walk.toSkip > 0) {
        --walk.toSkip;
        return _URC_NO_REASON;
    }
    StackFrames& into = *walk.into;
    if (into.count == StackFrames::capacity) return _URC_END_OF_STACK;
    int beforeInstruction = 0;  // set for the frame a signal stopped
    const _Unwind_Ptr address = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (address == 0) return _URC_END_OF_STACK;
    into.addresses[into.count++] = reinterpret_cast<void*>(address - (beforeInstruction != 0 ? 0 : 1));
    return _URC_NO_REASON;
}

}  // namespace

__attribute__((noinline)) void capture_stack_frames(StackFrames& into, int skip) noexcept
{
    into.count = 0;
    Walk walk{&into, skip + 1};  // this function's own frame first
    _Unwind_Backtrace(take_frame, &walk);
    // Keeps the walk out of tail position, so the frame it skips is this one.
    asm volatile("" ::: "memory");
}

}  // namespace utils
