#pragma once
// Draws held back to be sent as one: a caller that gathers many small draws
// into one run (the particles' quads) holds it here while it grows, and the
// framework draws it before anything that could change what the run draws or
// where it falls in the order: any draw, clear, present or read-back, any
// change of the device's state, target or shader, any effect parameter set,
// any texture content stored. So a held run draws exactly as if each of its
// pieces had been drawn at once, in the same place among the other draws.
//
// One run is held at a time, per thread: drawing is the main thread's, and
// a call made on another thread (a texture stored by the loading thread)
// neither sees nor flushes the main thread's run. The holder sets the state
// its run needs before holding it and never touches the device while it
// holds it. A run whose draw raises is dropped, not drawn again. Cost of the
// check on every framework call above: one thread-local load and a branch.

namespace fna {

class PendingDraws {
public:
    // Sends the held draws to the device; called once per hold.
    virtual void flush() = 0;

protected:
    ~PendingDraws() = default;
};

namespace pending_draws_detail {
inline thread_local PendingDraws* held = nullptr;
void flush_held();
}  // namespace pending_draws_detail

// Holds `draws` until the next flush; a run already held (another one) is
// drawn first.
void hold_pending_draws(PendingDraws& draws);
// The run held, or none.
inline PendingDraws* held_pending_draws() { return pending_draws_detail::held; }
// Draws the held run now, if any.
inline void flush_pending_draws()
{
    if (pending_draws_detail::held != nullptr) pending_draws_detail::flush_held();
}

}  // namespace fna
