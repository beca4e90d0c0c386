#include "_VuvoViduVer/MetaGame/program/deliberate_faults.h"

#include "core/exceptions.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace program {

std::optional<DeliberateFault> deliberate_fault_named(const std::string& name)
{
    if (name == "error") return DeliberateFault::error;
    if (name == "segv") return DeliberateFault::segv;
    if (name == "abort") return DeliberateFault::abort;
    if (name == "fpe") return DeliberateFault::fpe;
    if (name == "bus") return DeliberateFault::bus;
    return std::nullopt;
}

// Out of line, and without the undefined-behaviour checks: the division must
// reach the processor, which is what faults.
__attribute__((noinline, no_sanitize("undefined"))) void fail_on_purpose(DeliberateFault fault)
{
    switch (fault) {
    case DeliberateFault::error: throw InvalidOperationException("The program failed on purpose (-fault error).");
    case DeliberateFault::segv: {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
        break;
    }
    case DeliberateFault::abort: std::abort();
    case DeliberateFault::fpe: {
        // Neither operand known, or the compiler turns the division into a comparison.
        volatile int one = 1;
        volatile int zero = 0;
        volatile int quotient = one / zero;
        (void)quotient;
        break;
    }
    case DeliberateFault::bus: {
        const int file = memfd_create("empty", MFD_CLOEXEC);
        const auto* page = static_cast<const volatile char*>(
            mmap(nullptr, static_cast<size_t>(getpagesize()), PROT_READ, MAP_SHARED, file, 0));
        if (page != MAP_FAILED) (void)page[0];
        break;
    }
    }
}

}  // namespace program
