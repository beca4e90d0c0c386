#include "framework/framework_pending_draws.h"

namespace fna {

void pending_draws_detail::flush_held()
{
    // Released before it draws, so the run's own draw call does not flush it
    // again.
    PendingDraws* draws = held;
    held = nullptr;
    draws->flush();
}

void hold_pending_draws(PendingDraws& draws)
{
    if (pending_draws_detail::held == &draws) return;
    flush_pending_draws();
    pending_draws_detail::held = &draws;
}

}  // namespace fna
