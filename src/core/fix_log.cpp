#include "core/fix.h"
#include "core/fix_math.h"
#include "core/fix_tables.h"

Fix Fix::Log2(Fix x)
{
    if (x.raw <= 0) throw ArgumentOutOfRangeException("value", "Value must be positive.");
    // Normalise y into [1, 2) with 16 fraction bits, then find the fraction
    // bits of the logarithm one by one by squaring.
    uint64_t y = static_cast<uint32_t>(x.raw);
    int32_t result = 0;
    while (y < 0x10000) {
        y <<= 1;
        result -= 0x10000;
    }
    while (y >= 0x20000) {
        y >>= 1;
        result += 0x10000;
    }
    for (int32_t bit = 0x8000; bit != 0; bit >>= 1) {
        y = (y * y) >> 16;
        if (y >= 0x20000) {
            y >>= 1;
            result += bit;
        }
    }
    return Fix(result);
}

Fix Fix::Log(Fix x) { return Log2(x) * fix_tables::_ln2; }
Fix Fix::Log10(Fix x) { return Log2(x) * fix_tables::_log10_2; }

Fix Fix::Log(Fix x, Fix base)
{
    if (base == 2) return Log2(x);
    if (base == e) return Log(x);
    if (base == 10) return Log10(x);
    return Log2(x) / Log2(base);
}

Fix math::pow(Fix b, Fix p)
{
    if (b == Fix::One || p == Fix::Zero) return Fix::One;
    if (b == Fix::Zero) return Fix::Zero;
    if ((p.raw & Fix::FRACTION_MASK) == 0) {
        // Whole exponent: square and multiply.
        int32_t n = p.raw >> 16;
        if (n < 0) {
            b = Fix::One / b;
            n = -n;
        }
        Fix r = Fix::One;
        for (; n > 0; n >>= 1) {
            if (n & 1) r = r * b;
            b = b * b;
        }
        return r;
    }
    // b^p = 2^q = 2^k * e^(f ln 2), with k the nearest whole number to q and
    // f in [-0.5, 0.5); e^z - 1 from its series with 32 fraction bits.
    const Fix q = p * Fix::Log2(b);
    const int32_t k = static_cast<int32_t>(static_cast<uint32_t>(q.raw) + 0x8000u) >> 16;
    const int32_t scale = k >= 0 ? static_cast<int32_t>(0x10000u << (k & 31)) : 0x10000 >> (-k & 31);
    const int32_t f = static_cast<int32_t>(static_cast<uint32_t>(q.raw) - (static_cast<uint32_t>(k) << 16));
    const int64_t z = (int64_t{f} * fix_tables::_ln2Const.Raw() + 0x8000) >> 16;
    if (z == 0) return Fix(scale);
    int64_t sum = z, term = z;
    for (int32_t j = 2; j <= 13 && term != 0; ++j) {
        term = (term * z + 0x80000000) >> 32;
        sum += (term * fix_tables::_invFactConsts[j].Raw() + 0x80000000) >> 32;
    }
    return Fix(static_cast<int32_t>(((int64_t{scale} * sum + 0x80000000) >> 32) + scale));
}
