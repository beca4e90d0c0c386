#pragma once
// SIGINT, SIGTERM and SIGHUP (its terminal closed) as a request to quit:
// once the program installs the handlers, any of them sets a flag that the
// game loop reads at its next frame and treats as a closed window, so a run
// that is told to stop saves, prints its summary and exits with 0 whatever
// its platform (SDL is told not to install handlers of its own, which only a
// window would have read). The first signal restores the default action: a
// second one ends a stuck process at once.
//
// Threads: install from the main thread at start-up; the flag may be read
// from any thread.

namespace fna {

void install_termination_signals();
bool termination_requested();

}  // namespace fna
