#include "core/fix.h"
#include "core/fix_math.h"

// Newton steps from 2^25 down: a fixed small bound for every n, and roots of
// n >= 2^50 saturate at 2^25 because the first step does not descend.
uint64_t math::sqrt_ulong(uint64_t n)
{
    if (n < 2) return n;
    uint64_t c = uint64_t{1} << 25;
    for (;;) {
        const uint64_t t = (n / c + c) / 2;
        if (t >= c) return c;
        c = t;
    }
}

Fix Fix::Sqrt(Fix x)
{
    if (x.raw < 0) throw ArgumentOutOfRangeException("value", "Value must be non-negative.");
    if (x.raw == 0) return Zero;
    // Two extra bits below the raw step, so that the last bit rounds.
    const uint64_t root = math::sqrt_ulong(static_cast<uint64_t>(x.raw) << 18);
    return Fix(static_cast<int32_t>((root + 1) >> 1));
}
