/*
 * Produces integers, floats, fixed-point values and directions from one integer source,
 * InternalSample. That method moves two indices round a ring of 55 values and replaces one value
 * with a difference, which is also the draw. init fills the ring from a seed and runs by itself on
 * the first draw if none was given. The other drawing methods scale or shift the raw integer, so
 * adding, removing or reordering a draw changes the results of those after it.
 */
#include "core/random_generator.h"

#include "core/float_math.h"
#include "core/wrapping.h"

#include <chrono>
#include <cstdlib>

namespace {

// The steps of the two indices go 1..55 and round again.
int32_t next_index(int32_t index)
{
    const int32_t next = wrapping_add(index, 1);
    return next >= 56 ? 1 : next;
}

constexpr double SAMPLE_SCALE = 1.0 / 2147483647.0;
constexpr float FLOAT_SCALE = 1.0f / 2147483648.0f;
constexpr float TWO_PI = 6.2831855f;

// The scale is a power of two, so rounding happens in the conversion to float and not in the
// multiplication.
float unit_float(int32_t s) { return static_cast<float>(s) * FLOAT_SCALE; }

} // namespace

RandomGenerator utils::random;

int32_t system_tick_count()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

// Drawing writes into the array, so sharing one between two generators would let each disturb the
// other's sequence; clone keeps them apart.
RandomGenerator::RandomGenerator(const RandomGenerator& other)
    : inext(other.inext), inextp(other.inextp), seedArray(other.seedArray.clone())
{
}

RandomGenerator& RandomGenerator::operator=(const RandomGenerator& other)
{
    inext = other.inext;
    inextp = other.inextp;
    seedArray = other.seedArray.clone();
    return *this;
}

// The state arithmetic wraps: a seed near the limits leaves negative values in
// the state, whose differences may overflow.
void RandomGenerator::init(int32_t seed)
{
    Array<int32_t> state(56);
    // The magnitude of INT32_MIN does not fit in an int32_t, so it is replaced before std::abs.
    // Seeds 5 and -5 give the same sequence.
    const int32_t s = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    int32_t mj = MSEED - s;
    state[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the slots 21, 42, 8 and so on reach each of 1..54 once;
        // slot 55 is already filled.
        const int32_t ii = 21 * i % 55;
        state[ii] = mk;
        mk = wrapping_sub(mj, mk);
        if (mk < 0) mk = wrapping_add(mk, MBIG);
        mj = state[ii];
    }
    for (int32_t pass = 0; pass < 4; ++pass) {
        for (int32_t i = 1; i < 56; ++i) {
            // The partner lies 31 places ahead, round the ring: 1 uses 32, and 25 uses 1, which
            // this pass has already changed. The loop must therefore run upwards and in place.
            state[i] = wrapping_sub(state[i], state[1 + (i + 30) % 55]);
            if (state[i] < 0) state[i] = wrapping_add(state[i], MBIG);
        }
    }
    seedArray = state;
    inext = 0;
    // The first draw steps both indices before reading, so it subtracts element 22 from element 1.
    inextp = 21;
}

void RandomGenerator::init() { init(system_tick_count()); }

int32_t RandomGenerator::InternalSample()
{
    if (seedArray.is_null()) init();
    const int32_t a = next_index(inext);
    const int32_t b = next_index(inextp);
    int32_t r = wrapping_sub(seedArray[a], seedArray[b]);
    if (r == MBIG) --r;
    // A negative difference is moved up by MBIG: 5 - 9 = -4 becomes 2147483643.
    if (r < 0) r = wrapping_add(r, MBIG);
    seedArray[a] = r;
    inext = a;
    inextp = b;
    return r;
}

double RandomGenerator::Sample() { return InternalSample() * SAMPLE_SCALE; }

int32_t RandomGenerator::Next() { return InternalSample(); }

int32_t RandomGenerator::Next(int32_t maxValue)
{
    if (maxValue < 0) throw ArgumentOutOfRangeException("maxValue");
    // A maxValue of 0 still takes a draw, so the sequence advances.
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t RandomGenerator::Next(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue) throw ArgumentOutOfRangeException("minValue");
    // Computed in 64 bits because -2000000000 to 2000000000 spans 4000000000, more than an int32_t
    // holds.
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= INT32_MAX) return wrapping_add(static_cast<int32_t>(Sample() * static_cast<double>(range)), minValue);

    // A range wider than one draw: a second draw chooses the sign, spreading
    // the value over about 2^32 steps.
    int32_t d = InternalSample();
    if (InternalSample() % 2 == 0) d = -d;
    // d lies in -2147483646..2147483646, so the shifted value is 0..4294967292 and the quotient
    // stays below 1.
    const double sample = (d + 2147483646.0) / 4294967293.0;
    const int64_t offset = static_cast<int64_t>(sample * static_cast<double>(range));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(offset) + static_cast<uint64_t>(static_cast<int64_t>(minValue))));
}

double RandomGenerator::NextDouble() { return Sample(); }

void RandomGenerator::NextBytes(const Array<uint8_t>& buffer)
{
    if (buffer.is_null()) throw ArgumentNullException("buffer");
    for (uint8_t& byte : buffer) byte = static_cast<uint8_t>(InternalSample() % 256);
}

int32_t RandomGenerator::get_int_exclusive(int32_t min, int32_t max) { return Next(min, max); }
int32_t RandomGenerator::get_int_exclusive(int32_t max) { return Next(0, max); }
int32_t RandomGenerator::get_int_inclusive(int32_t min, int32_t max) { return Next(min, wrapping_add(max, 1)); }
int32_t RandomGenerator::get_int_inclusive(int32_t max) { return Next(0, wrapping_add(max, 1)); }

// Splits the raw range almost in half: draws up to 1073741823 give false, larger ones true.
bool RandomGenerator::get_bool() { return InternalSample() > 0x3FFFFFFF; }

float RandomGenerator::get_float() { return unit_float(InternalSample()); }
float RandomGenerator::get_float(float max) { return unit_float(InternalSample()) * max; }
float RandomGenerator::get_float(float min, float max) { return unit_float(InternalSample()) * (max - min) + min; }

float RandomGenerator::get_float_around(float center, float distance)
{
    return unit_float(InternalSample()) * 2.0f * distance + (center - distance);
}

float RandomGenerator::get_float_around(float center, float inner, float outer)
{
    const float r = outer - inner;
    const float v = unit_float(InternalSample()) * 2.0f * r + -r;
    // v runs from -r to r, and its sign picks the side. With center 10, inner 2 and outer 5, a
    // unit value of 0.75 gives v = 1.5 and 13.5, and 0.25 gives -1.5 and 6.5.
    return v > 0 ? v + (inner + center) : v + (center - inner);
}

Vec2 RandomGenerator::get_direction()
{
    const float t = unit_float(InternalSample()) * TWO_PI;
    return {float_math::cos(t), float_math::sin(t)};
}

Fix RandomGenerator::get_fix(Fix a, Fix b)
{
    const int64_t d = (b - a).raw;
    // Multiplying before dividing keeps the fraction, and integer arithmetic avoids floating-point
    // rounding. Division truncates towards zero, so the result stays short of b whichever way the
    // range runs.
    const int64_t q = d * InternalSample() / MBIG;
    return Fix(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(q)))) + a;
}

Fix RandomGenerator::get_fix_around(Fix center, Fix distance) { return get_fix(center - distance, center + distance); }

FixVec2 RandomGenerator::get_fix_direction() { return FixVec2::new_direction_degrees(get_fix(0, 360)); }
