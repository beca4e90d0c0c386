#pragma once
// One weighted random choice among candidates added one by one, for callers
// that do not hold their candidates in a collection (the survival level
// generation):
//   utils::im_get_random_begin();
//   utils::im_get_random_add(id, weight);   // once per candidate
//   int32_t id = utils::im_get_random_end(generator);
// A candidate is chosen with a chance proportional to its weight; a weight of
// 0 is never chosen.
//
// Cost: end takes exactly one draw, Next(0, total), or none when the total is
// not positive. The candidate list is kept per thread and reused, so only the
// first choice on a thread (and growth past its largest choice) allocates.
// Errors: add before the thread's first begin raises NullReferenceException;
// end raises a general Exception (no message) when no candidate is reached,
// which only negative weights can cause; its draw is already taken then.
// Thread-safety: each thread has its own candidate list and total; the three
// calls of one choice must run on one thread with no other choice between.

#include "core/random_generator.h"

#include <cstdint>

namespace utils {

struct IdAndProbability_s {
    int32_t id = 0;
    int32_t probability = 0;
};

// Creates or empties the calling thread's candidate list and zeroes its total.
void im_get_random_begin();
void im_get_random_add(int32_t id, int32_t probability);
// The id of the chosen candidate, or -1 when the total weight is not positive.
// The choice consumes the total (it ends as the partial running sum), so every
// choice starts with im_get_random_begin.
int32_t im_get_random_end(RandomGenerator& generator);

} // namespace utils
