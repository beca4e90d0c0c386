/*
 * Turns termination signals into a flag polled by the program. The handler does nothing but store
 * to a lock-free atomic, and the flag is not cleared again.
 */
#include "framework/termination_signals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace fna {

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void request_termination(int)
{
    requested.store(true, std::memory_order_relaxed);
}

}  // namespace

void install_termination_signals()
{
    // SDL reads this hint when it starts, so installation must come before that.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = request_termination;
    // SA_RESTART lets interrupted system calls resume where the system supports it; SA_RESETHAND
    // restores the default action after one delivery.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal the program was started from was closed
}

bool termination_requested()
{
    return requested.load(std::memory_order_relaxed);
}

}  // namespace fna
