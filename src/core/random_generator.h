#pragma once
// RandomGenerator: the seeded pseudo-random generator of the program, a
// subtractive generator over 55 state values. Its whole position in the
// sequence is the three public members inext, inextp and seedArray, so a copy
// of them (a deep copy, a written and re-read game state) continues with
// exactly the same draws on every machine and every build. The simulation
// draws only from generators it persists; presentation code keeps its own.
//
// Seeding: init(seed), or init() from the low 32 bits of the millisecond tick
// count since system start. A generator that was never seeded (no seedArray)
// seeds itself that way on its first draw.
//
// Cost: a draw is a few integer operations on the 56-element array and
// allocates nothing; seeding allocates the array. Copying a RandomGenerator
// copies the array, so the copy draws independently of the original.
// Errors: Next(min, max) with min > max raises ArgumentOutOfRangeException
// ("minValue"), Next(max) with max < 0 ArgumentOutOfRangeException
// ("maxValue"), NextBytes of a missing buffer ArgumentNullException
// ("buffer"); none of them changes the state. A state array shorter than 56
// or a negative index member (only possible from corrupt data) raises
// IndexOutOfRangeException instead of reading outside the array.
// Thread-safety: no lock; one thread at a time per instance.

#include "core/array.h"
#include "core/fix.h"
#include "core/fix_vec2.h"
#include "core/vec2.h"

#include <cstdint>

class RandomGenerator {
public:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    // The persisted state: the index of the element the last draw replaced
    // (0 after seeding, then 1..55), the index of the element it subtracted
    // (21 after seeding, then 1..55), and the 56 state values (element 0 is
    // never used); seedArray is missing until the generator is seeded.
    int32_t inext = 0;
    int32_t inextp = 0;
    Array<int32_t> seedArray;

    RandomGenerator() = default;
    RandomGenerator(const RandomGenerator& other);
    RandomGenerator& operator=(const RandomGenerator& other);
    RandomGenerator(RandomGenerator&&) = default;
    RandomGenerator& operator=(RandomGenerator&&) = default;

    void init(int32_t seed);
    void init();

    // The next raw value in 0..2147483646.
    int32_t InternalSample();
    // InternalSample() times the double nearest to 1/2147483647: [0, 1).
    double Sample();
    int32_t Next();
    // [0, maxValue); 0 for maxValue 0.
    int32_t Next(int32_t maxValue);
    // [minValue, maxValue); minValue when they are equal. Ranges wider than
    // 2147483647 take two draws, every other range one.
    int32_t Next(int32_t minValue, int32_t maxValue);
    double NextDouble();
    // Each byte in index order receives one draw modulo 256.
    void NextBytes(const Array<uint8_t>& buffer);

    // The game's own draws; each takes exactly one draw.
    int32_t get_int_exclusive(int32_t min, int32_t max);
    int32_t get_int_exclusive(int32_t max);
    // [min, max]; max + 1 wraps, so max 2147483647 raises the error of Next.
    int32_t get_int_inclusive(int32_t min, int32_t max);
    int32_t get_int_inclusive(int32_t max);
    bool get_bool();
    // [0, 1], single precision: draws of 2147483584 and more round up to 1.0.
    float get_float();
    float get_float(float max);
    float get_float(float min, float max);
    // [center - distance, center + distance].
    float get_float_around(float center, float distance);
    // A value whose distance from center lies between inner and outer, on
    // either side of center.
    float get_float_around(float center, float inner, float outer);
    // A unit vector at an angle in [0, 2 pi], in single precision (the cosine
    // and sine are evaluated in double and rounded).
    Vec2 get_direction();
    // [a, b) when a < b, (b, a] when a > b, a when they are equal.
    Fix get_fix(Fix a, Fix b);
    Fix get_fix_around(Fix center, Fix distance);
    // The unit vector at an angle in [0, 360) degrees, from the fixed-point
    // cosine table.
    FixVec2 get_fix_direction();
};

namespace utils {
// The process-wide generator of presentation (particles, screen-shake
// directions, random animations): created without a seed, so it seeds itself
// from the tick count on its first draw. Never persisted and never the game
// state's generator; like any generator it has no lock, so only the main
// thread draws from it.
extern RandomGenerator random;
} // namespace utils

// Milliseconds since system start from a monotonic clock, in their low 32
// bits (the value wraps about every 49.7 days). Any thread.
int32_t system_tick_count();

// Persisted and reflected as a class record of its whole state: a generator
// written and read back continues the same sequence.
KEX_CLASS(RandomGenerator,
    KEX_FIELD(1, inext),
    KEX_FIELD(2, inextp),
    KEX_FIELD(3, seedArray))
