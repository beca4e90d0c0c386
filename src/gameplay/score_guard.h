#pragma once
// The guarded copy of a player's score: the score scrambled by an invertible
// mix (0 stays 0), so that a memory editor changing the score alone leaves a
// copy that no longer matches. Pure integer arithmetic, the same on every
// machine.

#include <bit>
#include <cstdint>

namespace score_guard {

inline constexpr uint32_t factor = 0x2545F491u;  // odd, so the product can be undone

constexpr uint32_t inverse_of_factor()
{
    uint32_t x = factor;
    for (int i = 0; i < 5; ++i) x *= 2u - factor * x;  // Newton steps modulo 2^32
    return x;
}

constexpr int32_t scramble(int32_t score)
{
    return static_cast<int32_t>(std::rotl(static_cast<uint32_t>(score) * factor, 11));
}

constexpr int32_t unscramble(int32_t scrambled)
{
    return static_cast<int32_t>(std::rotr(static_cast<uint32_t>(scrambled), 11) * inverse_of_factor());
}

static_assert(scramble(0) == 0 && unscramble(scramble(123456789)) == 123456789 && unscramble(scramble(-7)) == -7);

}  // namespace score_guard
