/*
 * Chooses by cumulative weight: begin resets a list and a total, add extends both, and end draws a
 * number below the total and walks the list until the running sum passes it.
 */
#include "core/random_choice.h"

#include "core/list.h"
#include "core/wrapping.h"

namespace utils {

namespace {

thread_local List<IdAndProbability_s> selectRandomList;
thread_local int32_t selectRandomTotalProbability = 0;

} // namespace

void im_get_random_begin()
{
    if (selectRandomList.is_null()) selectRandomList = List<IdAndProbability_s>::make(0);
    else selectRandomList.Clear();
    selectRandomTotalProbability = 0;
}

void im_get_random_add(int32_t id, int32_t probability)
{
    selectRandomList.Add({id, probability});
    selectRandomTotalProbability = wrapping_add(selectRandomTotalProbability, probability);
}

int32_t im_get_random_end(RandomGenerator& generator)
{
    if (selectRandomTotalProbability <= 0) return -1;
    const int32_t r = generator.Next(0, selectRandomTotalProbability);
    selectRandomTotalProbability = 0;
    for (const IdAndProbability_s& candidate : selectRandomList) {
        selectRandomTotalProbability = wrapping_add(selectRandomTotalProbability, candidate.probability);
        // With weights 2, 0 and 3, a draw of 2 is not below the sums 2 and 2 but is below 5, so
        // the third id is returned.
        if (selectRandomTotalProbability > r) return candidate.id;
    }
    throw Exception();
}

} // namespace utils
