#pragma once
// main_ (see platform/main_root_content.h): the lowest score of each rank,
// from the S-rank par and the gameplay configuration's rank coefficients
// c = cRankCoef and s = cRankCoefSup: D 1, C ceil(par x (c - s)),
// B ceil(par x ((1 - c) x 0.33333334 + c)), A ceil(par x ((1 - c) x
// 0.6666667 + c)), S par. The products are single precision, rounded up
// (a product beyond the Int32 range gives -2147483648). Another rank raises
// ArgumentOutOfRangeException.

#include "schema/gameplay_config_data.h"

#include <cstdint>

namespace main_ {

// With the gameplay configuration of the root record.
int32_t get_score_for_rank(int32_t rank, int32_t par);
int32_t get_score_for_rank(int32_t rank, int32_t par, const GameplayConfigData& gameplay);

}  // namespace main_
