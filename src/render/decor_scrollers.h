#pragma once
// The decor's scrollers: an endless strip of copies of the scroller's
// sprite children gliding against `speed` through the span `size`. The pool
// holds whole sets of templates filling the span once, each copy a deep
// copy with its own run-time instance; copies are placed with random gaps
// from the scroller's own generator (seeded with 0 at each rebuild, so a
// strip always develops the same way), moved in whole hundredths (the
// remainder kept in `accumulator`) and recycled once their far edge has
// left the span.
//
// A pool is capped at maxPoolSize copies: templates tiny against their span
// would otherwise make millions; a capped pool logs one data error and
// shows what it holds. Nothing allocates per frame once the pool is built:
// the shown copies and their children are refilled into the scroller's own
// list. Main thread, inside the decor update.

#include "schema/decor/decor_instance.h"

namespace decor_scrollers {

constexpr int32_t maxPoolSize = 512;

// (Re)builds the pool; its size.
int32_t fill_the_pool(DecorObject::Scroller& scroller, float decorScale);
// A placed copy plays animName (an animated copy through `instance`).
void update(DecorObject::Scroller& scroller, DecorInstance& instance, float dt, bool noAnimation, float decorScale);
// The shown copies, then each copy's children; none while the scroller is
// not visible.
const List<std::shared_ptr<DecorObject>>* dyn_children(DecorObject::Scroller& scroller, DecorInstance& instance);

}  // namespace decor_scrollers
