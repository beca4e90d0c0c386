#pragma once
// Test helpers for code that draws from a RandomGenerator: a generator whose
// next raw samples are chosen by the test, the raw sample for which
// Next(0, n) gives a wanted value, and a check that two generators are at the
// same position (to count the draws an operation made against a generator
// advanced by hand).

#include "core/random_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

// The next InternalSample() values are the given ones, in order (at most 21,
// each in 0..2147483646). Later draws are defined but meaningless. The state
// is built on the public members: draw j replaces element j and subtracts
// element 21 + j, which stays 0 for the first 21 draws.
inline RandomGenerator scripted_generator(std::initializer_list<int32_t> samples)
{
    if (samples.size() > 21) throw std::invalid_argument("at most 21 scripted samples");
    RandomGenerator generator;
    generator.seedArray = Array<int32_t>(56);
    generator.inext = 0;
    generator.inextp = 21;
    int32_t index = 1;
    for (int32_t sample : samples) generator.seedArray[index++] = sample;
    return generator;
}

// A raw sample, in the middle of the values that give it, for which
// Next(0, n) returns k (0 <= k < n).
inline int32_t sample_for_draw(int32_t k, int32_t n)
{
    return static_cast<int32_t>((2 * int64_t{k} + 1) * RandomGenerator::MBIG / (2 * int64_t{n}));
}

// Same indices and same state values: the two continue with the same draws.
inline void expect_same_position(const RandomGenerator& actual, const RandomGenerator& expected)
{
    EXPECT_EQ(actual.inext, expected.inext);
    EXPECT_EQ(actual.inextp, expected.inextp);
    ASSERT_EQ(actual.seedArray.is_null(), expected.seedArray.is_null());
    if (actual.seedArray.is_null()) return;
    ASSERT_EQ(actual.seedArray.Length(), expected.seedArray.Length());
    for (int32_t i = 0; i < actual.seedArray.Length(); ++i) EXPECT_EQ(actual.seedArray[i], expected.seedArray[i]) << "element " << i;
}
