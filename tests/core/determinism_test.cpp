// A fixed script of generator draws and collision queries whose every raw
// result feeds one hash.
// The constant was recorded once from this build; the same hash must come out
// of every build (optimised, sanitised, any compiler), since the simulation
// relies on bit-identical results.
#include "core/camera_collision.h"
#include "core/ellipse_collision.h"
#include "core/random_generator.h"
#include "core/zone.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// FNV-1a over 64 bits: each byte is xored in before the multiply, so the result depends on the
// order of the values as well as on the values.
class RawHash {
public:
    void add(int32_t v)
    {
        for (int32_t i = 0; i < 4; ++i) {
            // Taking bytes by shifts, lowest first, keeps the hash the same whatever the machine's
            // byte order.
            _hash ^= (static_cast<uint32_t>(v) >> (8 * i)) & 0xFFu;
            _hash *= 0x100000001B3ull;
        }
    }
    void add(Fix f) { add(f.raw); }
    void add(float f) { add(std::bit_cast<int32_t>(f)); }
    void add(FixVec2 v)
    {
        add(v.x);
        add(v.y);
    }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 0xCBF29CE484222325ull;
};

// Script inputs: a plain 32-bit linear congruential sequence, raw values in
// [-range, range).
class Script {
public:
    int32_t next(int32_t range)
    {
        _state = _state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat with short periods in such a sequence.
        // With range 4 the remainder is 0 to 7 and the result -4 to 3, which makes 0 to 7 repeats
        // below.
        return static_cast<int32_t>((_state >> 8) % static_cast<uint32_t>(2 * range)) - range;
    }
    // Braces evaluate from left to right, so x is drawn before y under any compiler.
    FixVec2 vec(int32_t range) { return {Fix(next(range)), Fix(next(range))}; }

private:
    uint32_t _state = 12345;
};

} // namespace

TEST(SimulationDeterminism, AFixedScriptGivesTheRecordedHash)
{
    RandomGenerator random;
    random.init(2026);
    RawHash draws;
    // All calls advance one generator, so adding, dropping or swapping a draw changes what follows
    // it and with it the recorded hash.
    for (int32_t i = 0; i < 1000; ++i) {
        draws.add(random.Next(-1000, 1000));
        draws.add(random.get_fix(Fix::from_int(-50), Fix::from_int(50)));
        draws.add(random.get_fix_direction());
        draws.add(random.get_float(-1.0f, 1.0f));
        const Vec2 direction = random.get_direction();
        draws.add(direction.x);
        draws.add(direction.y);
    }
    EXPECT_EQ(draws.value(), 0xD5613835AC57F473ull) << std::hex << draws.value();

    // A cave: an irregular clockwise polygon, and a pillar inside it.
    const Zone_s cave(Array<FixVec2>{{-40, -12}, {-42, 6}, {-20, 15}, {0, 11}, {25, 18}, {44, 2}, {38, -14}, {5, -9}});
    const Zone_s pillar = Zone_s(Array<FixVec2>{{-3, -3}, {-3, 3}, {3, 3}, {3, -3}}).get_inverted();
    const FixBoundingBox2d_s everywhere(-100, -100, 100, 100);
    // Geometry inputs come from Script and not from RandomGenerator, so a change in the generator
    // shows in the first hash alone.
    Script script;
    RawHash hash;
    const List<ContactPoint_s> contacts = List<ContactPoint_s>::make();
    for (int32_t i = 0; i < 200; ++i) {
        // The masks make the draws non-negative: radii run from 0.5 to just under 2.5 in x and
        // just under 1.5 in y, never zero.
        const FixEllipse_s e(script.vec(20 << 16), {Fix(0x8000 + (script.next(0x10000) & 0x1FFFF)), Fix(0x8000 + (script.next(0x10000) & 0xFFFF))});
        FixVec2 move = script.vec(12 << 16);
        const int32_t repeats = script.next(4) + 4;
        ListOfStruct<FixLineSegment2d_s>& segments = FixLineSegment2d_s::TempList();
        cave.add_potential_collision_lines(segments, everywhere, 1, 0, FixVec2::zero, false, false);
        pillar.add_potential_collision_lines(segments, everywhere, 2, 1, FixVec2::zero, i % 2 == 0, false);
        contacts.Clear();
        // A cosine cannot go below -1.0, so the threshold of -10.0 used every third round lets
        // contacts slide however steep they are; the other rounds use about -0.3. move comes back
        // changed and is hashed next.
        hash.add(math::new_simulate_collision(e, move, &segments, contacts, i % 3 == 0 ? Fix(-0xA0000) : Fix(-19661), repeats) ? 1 : 0);
        hash.add(move);
        for (const ContactPoint_s& c : contacts) {
            hash.add(c.position);
            hash.add(c.normal);
            hash.add(static_cast<int32_t>(c.objectUid));
            hash.add(c.zoneId);
            hash.add(c.sliding ? 1 : 0);
        }

        // The sweep rescales its segment list to unit-circle space, so the camera query gathers
        // the cave's lines again.
        ListOfStruct<FixLineSegment2d_s>& camera = FixLineSegment2d_s::TempList();
        cave.add_potential_collision_lines(camera, everywhere, 1, 0, FixVec2::zero, false, false);
        FixVec2 offset = script.vec(10 << 16);
        Fix height = Fix::from_int(6) + Fix(script.next(0x20000));
        math::simulate_camera_collision_side_scroller(camera, e.position, Fix::from_int(12) + Fix(script.next(0x40000)), height, offset, i % 4 == 1);
        hash.add(offset);

        FixVec2 zoneMove = script.vec(10 << 16), normal;
        hash.add(cave.simulate_collision(e, zoneMove, normal) ? 1 : 0);
        hash.add(zoneMove);
        hash.add(normal);
        // move is by now the swept result, so this tests where the ellipse ended up.
        hash.add(cave.is_point_inside(e.position + move) ? 1 : 0);

        FixVec2 pushA, pushB;
        const FixEllipse_s other(e.position + script.vec(2 << 16), e.radius.get_max({1, 1}));
        hash.add(math::ellipses_collision(e, other, pushA, pushB, i % 2 == 0) ? 1 : 0);
        hash.add(pushA);
        hash.add(pushB);
    }
    Zone_s shape = cave;
    for (const FixVec2& v : shape.get_triangulated()) hash.add(v);
    EXPECT_EQ(hash.value(), 0xDB1AD98B6565E108ull) << std::hex << hash.value();
}
