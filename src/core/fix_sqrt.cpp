#include "core/fix.h"
#include "core/fix_math.h"

#include <cmath>

// The floor of the square root for n below 2^50, and 2^25 from there on
// (where Newton steps from 2^25 down would not descend: the saturation
// callers rely on). The estimate from the double root is within one of the
// floor (n below 2^50 converts exactly and the root is correctly rounded);
// the two corrections then make it the exact floor, so the result is the
// same integer on every machine and build, at a tenth of the Newton steps'
// cost (each a 64-bit division).
uint64_t math::sqrt_ulong(uint64_t n)
{
    constexpr uint64_t saturation = uint64_t{1} << 50;
    if (n < 2) return n;
    if (n >= saturation) return uint64_t{1} << 25;
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

Fix Fix::Sqrt(Fix x)
{
    if (x.raw < 0) throw ArgumentOutOfRangeException("value", "Value must be non-negative.");
    if (x.raw == 0) return Zero;
    // Two extra bits below the raw step, so that the last bit rounds.
    const uint64_t root = math::sqrt_ulong(static_cast<uint64_t>(x.raw) << 18);
    return Fix(static_cast<int32_t>((root + 1) >> 1));
}
