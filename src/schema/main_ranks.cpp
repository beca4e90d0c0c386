/*
 * Derives each rank's lowest score from the par. With par 1000, cRankCoef 0.5 and cRankCoefSup
 * 0.25, ranks 0 to 4 need 1, 250, 667, 834 and 1000.
 */
#include "schema/main_ranks.h"

#include "core/exceptions.h"
#include "core/float_math.h"
#include "schema/main_root_content.h"

#include <cmath>

namespace main_ {

namespace {

int32_t ceil_of_product(int32_t par, float factor)
{
    const float product = static_cast<float>(par) * factor;
    return float_math::truncate_to_int32(std::ceil(product));
}

}  // namespace

int32_t get_score_for_rank(int32_t rank, int32_t par)
{
    return get_score_for_rank(rank, par, *get_MetaGameConfig()->gameplayConfig.get_strict());
}

int32_t get_score_for_rank(int32_t rank, int32_t par, const GameplayConfigData& gameplay)
{
    const float c = gameplay.cRankCoef;
    const float s = gameplay.cRankCoefSup;
    switch (rank) {
    case 0: return 1;
    case 1: return ceil_of_product(par, c - s);
    // Lies a third of the way from c to 1, and the next rank two thirds, so the steps up to the
    // par are even.
    case 2: return ceil_of_product(par, (1.0f - c) * 0.33333334f + c);
    case 3: return ceil_of_product(par, (1.0f - c) * 0.6666667f + c);
    case 4: return par;
    default: throw ArgumentOutOfRangeException("rank");
    }
}

}  // namespace main_
